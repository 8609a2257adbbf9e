/*
 * Runs a reward operation unless none was set or its receiver is gone.
 */
#include "ads/AdsScripts/RewardUserDelegate.h"

#include "engine/Debug.h"
#include "engine/Guard.h"

void RewardUserDelegate::Run() const {
    if (!run_) return;
    if (!receiver_) {
        // The life block outlasts the receiver, so its name can still be logged.
        Debug::Log("Reward skipped: its receiver " + receiver_.LifeBlock()->what + " was destroyed");
        return;
    }
    Guarded(receiver_.TryGet(), "RewardUserDelegate", run_);
}

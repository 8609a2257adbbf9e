#pragma once
#include <string>

#include "services/MediationTypes.h"
#include "services/Notification.h"

// The notifications of one ad format. They are per format, not per unit: every handler
// hears the events of every unit of its format.
struct MediationFormatEvents {
    explicit MediationFormatEvents(const std::string& format);
    void Clear();

    Notification<std::string, MediationAdInfo> OnAdLoadedEvent;
    Notification<std::string, MediationErrorInfo> OnAdLoadFailedEvent;
    Notification<std::string, MediationAdInfo> OnAdDisplayedEvent;
    Notification<std::string, MediationErrorInfo, MediationAdInfo> OnAdDisplayFailedEvent;
    Notification<std::string, MediationAdInfo> OnAdClickedEvent;
    Notification<std::string, MediationAdInfo> OnAdHiddenEvent;
    Notification<std::string, MediationAdInfo> OnAdRevenuePaidEvent;
    Notification<std::string, MediationReward, MediationAdInfo> OnAdReceivedRewardEvent;  // rewarded ads
};

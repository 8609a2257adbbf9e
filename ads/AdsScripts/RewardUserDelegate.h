#pragma once
#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/Object.h"
#include "engine/Ref.h"

// What a caller hands the ad manager to be paid: one parameterless operation of its own
// component, tied to that component's handle.
//   Ads_Manager::instance->ShowRewardedVideo({this, &coins::GiveReward});
// It runs whether the component is enabled or not; once the component is destroyed it is
// skipped with one log line, so a reward that comes due in a later scene never reaches a
// freed object.
class RewardUserDelegate {
public:
    RewardUserDelegate() = default;
    template <class C>
        requires std::derived_from<C, Object>
    RewardUserDelegate(std::type_identity_t<C>* receiver, void (C::*operation)())
        : receiver_(receiver) {
        if (receiver) run_ = [receiver, operation] { (receiver->*operation)(); };
    }

    // Runs the operation in a guard: a failing one is one error line, never the caller's end.
    void Run() const;
    // Made with a receiver, whatever became of it since.
    bool IsSet() const { return static_cast<bool>(run_); }

private:
    Ref<Object> receiver_;
    std::function<void()> run_;
};

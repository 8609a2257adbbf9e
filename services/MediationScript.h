#pragma once
#include <string>

#include "services/MediationTypes.h"

// The test's side of the mediation network: it decides when and how each request ends.
// Each call fires the notification of the unit's format at once, on the calling (main)
// thread, and returns false when the unit is not in a state that allows it.
class MediationScript {
public:
    MediationScript() = delete;

    static bool CompleteInitialization();  // answers one InitializeSdk
    static int PendingInitializations();

    static bool Load(const std::string& adUnitId);  // a pending load, or a created banner (re)loads
    static bool FailLoad(const std::string& adUnitId, MediationErrorCode code, const std::string& message = {});
    static bool IsLoading(const std::string& adUnitId);

    // A full-screen ad that the game showed:
    static bool Display(const std::string& adUnitId);
    static bool FailDisplay(const std::string& adUnitId, MediationErrorCode code, const std::string& message = {});
    static bool Dismiss(const std::string& adUnitId);
    static bool IsShowing(const std::string& adUnitId);

    // Any known unit; the reward only for rewarded units, before or after their dismissal.
    static bool Click(const std::string& adUnitId);
    static bool Reward(const std::string& adUnitId, const MediationReward& reward = {"coins", 1});
    static bool PayRevenue(const std::string& adUnitId, double revenue, const std::string& networkName = "ScriptNet");
};

#pragma once
#include <memory>
#include <string>

#include "services/PartnerAd.h"
#include "services/PartnerTypes.h"

enum class PartnerLoadOutcome { Ad, NoAd, Error };

// The test's side of the partner network: it answers each request and fires each ad's
// events, from the main thread (at once) or from a background thread (next frame, through
// the main-thread queue). Calls return false when there is nothing to answer.
class PartnerScript {
public:
    PartnerScript() = delete;

    static bool CompleteInitialization(const PartnerInitializationStatus& status,
                                       CallbackThread thread = CallbackThread::Main);
    static int PendingInitializations();

    // Answers the oldest pending load of the unit.
    static bool CompleteLoad(const std::string& adUnitId, PartnerLoadOutcome outcome,
                             CallbackThread thread = CallbackThread::Main, const std::string& errorMessage = "No fill.");
    static int PendingLoads(const std::string& adUnitId);
    // The ad last delivered for the unit, while it is not destroyed.
    static std::shared_ptr<PartnerAd> LatestAd(const std::string& adUnitId);

    static bool Open(const std::shared_ptr<PartnerAd>& ad, CallbackThread thread = CallbackThread::Main);
    static bool Close(const std::shared_ptr<PartnerAd>& ad, CallbackThread thread = CallbackThread::Main);
    static bool RecordImpression(const std::shared_ptr<PartnerAd>& ad, CallbackThread thread = CallbackThread::Main);
    static bool Click(const std::shared_ptr<PartnerAd>& ad, CallbackThread thread = CallbackThread::Main);
    static bool FailToShow(const std::shared_ptr<PartnerAd>& ad, const std::string& message,
                           CallbackThread thread = CallbackThread::Main);
    static bool Pay(const std::shared_ptr<PartnerAd>& ad, const PartnerAdValue& value,
                    CallbackThread thread = CallbackThread::Main);
};

/*
 * Answers the requests that Partner queued and raises the events of the ads it creates. The
 * request is taken off its queue at once, while the callback goes through detail::Deliver and may
 * run later, depending on the chosen thread. A successful load creates the ad and hands it to the
 * game; later events pass through Fire, which refuses a missing or destroyed ad.
 */
#include "services/PartnerScript.h"

#include <algorithm>

#include "engine/Guard.h"
#include "services/detail/PartnerState.h"

namespace {
using detail::PartnerNetwork;

// Fires one event of a live ad; the posted task keeps the ad alive until it returns.
template <class F>
bool Fire(const std::shared_ptr<PartnerAd>& ad, CallbackThread thread, F event) {
    if (!ad || ad->IsDestroyed()) return false;
    detail::Deliver(thread, [ad, event] {
        // The ad may be destroyed between posting and running, so it is checked again; the event
        // is then dropped although Fire has returned true.
        if (!ad->IsDestroyed()) event(*ad);
    });
    return true;
}
}  // namespace

bool PartnerScript::CompleteInitialization(const PartnerInitializationStatus& status, CallbackThread thread) {
    auto& network = PartnerNetwork();
    if (network.pendingInitializations.empty()) return false;
    // The request leaves the queue before its callback runs, so a callback that initializes again
    // simply adds a new request.
    Partner::InitializationCallback callback = std::move(network.pendingInitializations.front());
    network.pendingInitializations.pop_front();
    detail::Deliver(thread, [callback, status] {
        // Set inside the delivered task, so IsInitialized() does not turn true ahead of a
        // background callback, yet is already true within it. The adapter states in `status` are
        // not consulted.
        PartnerNetwork().initialized = true;
        if (callback) Guarded("Partner", "initialization completed", [&] { callback(status); });
    });
    return true;
}

int PartnerScript::PendingInitializations() {
    return static_cast<int>(PartnerNetwork().pendingInitializations.size());
}

bool PartnerScript::CompleteLoad(const std::string& adUnitId, PartnerLoadOutcome outcome, CallbackThread thread,
                                 const std::string& errorMessage) {
    auto& loads = PartnerNetwork().loads;
    // Loads are appended, so the first match is the oldest: with A, B, A queued, answering A
    // leaves B, A.
    auto it = std::find_if(loads.begin(), loads.end(), [&](const auto& l) { return l.adUnitId == adUnitId; });
    if (it == loads.end()) return false;
    // Moved out first, because the erase invalidates the iterator.
    detail::PendingPartnerLoad load = std::move(*it);
    loads.erase(it);

    std::shared_ptr<PartnerAd> ad;
    std::optional<PartnerAdError> error;
    if (outcome == PartnerLoadOutcome::Ad) {
        // The constructor is private to PartnerAd and this friend class, so make_shared could not
        // call it.
        ad.reset(new PartnerAd(load.format, adUnitId));
        // Registered before delivery, so LatestAd finds the ad even while a background callback is
        // waiting. The map does not keep the ad alive; whoever holds the shared pointer does.
        PartnerNetwork().latest[adUnitId] = ad;
    } else if (outcome == PartnerLoadOutcome::Error) {
        error = PartnerAdError{3, errorMessage};
    }
    detail::Deliver(thread, [callback = std::move(load.callback), ad, error] {
        if (callback) Guarded("Partner", "load completed", [&] { callback(ad, error); });
    });
    return true;
}

int PartnerScript::PendingLoads(const std::string& adUnitId) {
    const auto& loads = PartnerNetwork().loads;
    return static_cast<int>(std::count_if(loads.begin(), loads.end(), [&](const auto& l) { return l.adUnitId == adUnitId; }));
}

std::shared_ptr<PartnerAd> PartnerScript::LatestAd(const std::string& adUnitId) {
    auto it = PartnerNetwork().latest.find(adUnitId);
    if (it == PartnerNetwork().latest.end()) return nullptr;
    std::shared_ptr<PartnerAd> ad = it->second.lock();
    // An ad that has been freed and one that is destroyed but still held both give null.
    return ad && !ad->IsDestroyed() ? ad : nullptr;
}

bool PartnerScript::Open(const std::shared_ptr<PartnerAd>& ad, CallbackThread thread) {
    return Fire(ad, thread, [](PartnerAd& a) { a.OnAdFullScreenContentOpened.Invoke(); });
}

bool PartnerScript::Close(const std::shared_ptr<PartnerAd>& ad, CallbackThread thread) {
    return Fire(ad, thread, [](PartnerAd& a) { a.OnAdFullScreenContentClosed.Invoke(); });
}

bool PartnerScript::RecordImpression(const std::shared_ptr<PartnerAd>& ad, CallbackThread thread) {
    return Fire(ad, thread, [](PartnerAd& a) { a.OnAdImpressionRecorded.Invoke(); });
}

bool PartnerScript::Click(const std::shared_ptr<PartnerAd>& ad, CallbackThread thread) {
    return Fire(ad, thread, [](PartnerAd& a) { a.OnAdClicked.Invoke(); });
}

bool PartnerScript::FailToShow(const std::shared_ptr<PartnerAd>& ad, const std::string& message,
                               CallbackThread thread) {
    // The shown flag is reset before the handlers run, so a handler can call Show again straight
    // away. From the background, the ad stays unshowable until the task runs.
    return Fire(ad, thread, [message](PartnerAd& a) {
        a.shown_ = false;  // a show that failed can be tried again
        a.OnAdFullScreenContentFailed.Invoke(PartnerAdError{1, message});
    });
}

bool PartnerScript::Pay(const std::shared_ptr<PartnerAd>& ad, const PartnerAdValue& value, CallbackThread thread) {
    return Fire(ad, thread, [value](PartnerAd& a) { a.OnAdPaid.Invoke(value); });
}

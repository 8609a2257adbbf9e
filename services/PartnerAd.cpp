/*
 * Keeps the life cycle of one partner ad: it can be shown until a Show is accepted or Destroy ends
 * it, and both calls are written to the shared network log. Show raises no event itself; events
 * are raised from outside, for example by PartnerScript, whose FailToShow also makes the ad
 * showable again.
 */
#include "services/PartnerAd.h"

#include <fmt/format.h>

#include "services/detail/PartnerState.h"
#include "services/detail/SimulationState.h"
#include "services/simulation/PartnerSimulation.h"

namespace {
std::string Source(PartnerAdFormat format) {
    return format == PartnerAdFormat::Interstitial ? "Partner.Interstitial" : "Partner.AppOpen";
}
}  // namespace

PartnerAd::PartnerAd(PartnerAdFormat format, std::string adUnitId)
    : OnAdFullScreenContentOpened(Source(format), "OnAdFullScreenContentOpened"),
      OnAdFullScreenContentClosed(Source(format), "OnAdFullScreenContentClosed"),
      OnAdImpressionRecorded(Source(format), "OnAdImpressionRecorded"),
      OnAdClicked(Source(format), "OnAdClicked"),
      OnAdFullScreenContentFailed(Source(format), "OnAdFullScreenContentFailed"),
      OnAdPaid(Source(format), "OnAdPaid"),
      format_(format),
      adUnitId_(std::move(adUnitId)) {}

bool PartnerAd::CanShowAd() const { return !destroyed_ && !shown_; }

void PartnerAd::Show() {
    auto& network = detail::PartnerNetwork();
    network.calls.push_back(fmt::format("Show {}", adUnitId_));
    // This needs a shared_ptr that already owns the ad, so an ad must be created into one, as
    // PartnerScript::CompleteLoad does. It also keeps the ad alive to the end of this call.
    auto self = shared_from_this();
    // A refused call has already been logged: showing one ad twice gives two "Show" lines but
    // raises the show count by 1.
    if (!CanShowAd()) {
        if (detail::Simulated() && !destroyed_) detail::SimulatePartnerShowAgain(self);
        return;
    }
    shown_ = true;
    ++network.shows;
    if (detail::Simulated()) detail::SimulatePartnerShow(self);
}

void PartnerAd::Destroy() {
    // A repeated call stops here, so an ad logs "Destroy" once.
    if (destroyed_) return;
    detail::PartnerNetwork().calls.push_back(fmt::format("Destroy {}", adUnitId_));
    destroyed_ = true;
    // handlers that hold the ad would otherwise keep it alive for ever; a running event keeps its own copy
    OnAdFullScreenContentOpened.Clear();
    OnAdFullScreenContentClosed.Clear();
    OnAdImpressionRecorded.Clear();
    OnAdClicked.Clear();
    OnAdFullScreenContentFailed.Clear();
    OnAdPaid.Clear();
}

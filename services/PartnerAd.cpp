#include "services/PartnerAd.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/MainThread.h"
#include "services/PartnerScript.h"
#include "services/detail/PartnerState.h"
#include "services/detail/SimulationState.h"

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
    auto self = shared_from_this();
    if (!CanShowAd()) {
        if (detail::Simulated() && !destroyed_)
            PartnerScript::FailToShow(self, "The ad has already been shown.", CallbackThread::Background);
        return;
    }
    shown_ = true;
    ++network.shows;
    if (!detail::Simulated()) return;
    const AdNetworkSettings& s = detail::Simulation().partner;
    detail::After(0, [self] {
        auto micros = static_cast<int64_t>(std::llround(detail::Simulation().partner.revenue * 1e6));
        detail::AdTakesFocus();
        PartnerScript::Open(self, CallbackThread::Background);
        PartnerScript::RecordImpression(self, CallbackThread::Background);
        PartnerScript::Pay(self, PartnerAdValue{"USD", micros}, CallbackThread::Background);
    });
    detail::After(s.adSeconds, [self] {
        if (!PartnerScript::Close(self, CallbackThread::Background)) return detail::AdGivesFocusBack();
        MainThread::Post([] { detail::AdGivesFocusBack(); });  // after the closed event
    });
}

void PartnerAd::Destroy() {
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

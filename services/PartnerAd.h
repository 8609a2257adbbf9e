#pragma once
#include <memory>
#include <string>

#include "services/Notification.h"
#include "services/PartnerTypes.h"

// One loaded ad of the partner network. The game holds it by shared pointer; destroying it
// inside one of its own events is safe: the event keeps it alive until it returns. A
// destroyed ad gets no more events and cannot be shown.
class PartnerAd : public std::enable_shared_from_this<PartnerAd> {
public:
    PartnerAdFormat Format() const { return format_; }
    const std::string& AdUnitId() const { return adUnitId_; }

    bool CanShowAd() const;  // loaded, not destroyed, not yet shown (a failed show counts as not shown)
    void Show();
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    Notification<> OnAdFullScreenContentOpened;
    Notification<> OnAdFullScreenContentClosed;
    Notification<> OnAdImpressionRecorded;
    Notification<> OnAdClicked;
    Notification<PartnerAdError> OnAdFullScreenContentFailed;
    Notification<PartnerAdValue> OnAdPaid;

private:
    friend class PartnerScript;
    PartnerAd(PartnerAdFormat format, std::string adUnitId);

    PartnerAdFormat format_;
    std::string adUnitId_;
    bool shown_ = false;
    bool destroyed_ = false;
};

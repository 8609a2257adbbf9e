#pragma once
#include <string>
#include <string_view>

// Records the mediation network hands to its notifications.

// Where a banner or medium rectangle sits on the screen (scene data stores the number).
enum class AdViewPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
using BannerPosition = AdViewPosition;

enum class MediationErrorCode {
    Unspecified = 0,
    NoFill = 1,
    AdLoadFailed = 2,
    AdDisplayFailed = 3,
    NetworkError = 4,
    NetworkTimeout = 5,
    NoNetwork = 6,
    FullscreenAdAlreadyShowing = 7,
    FullscreenAdNotReady = 8,
    InternalError = 9,
};

std::string_view PositionName(AdViewPosition position);
// The error code's name as the game logs it ("NoFill").
std::string_view ErrorCodeName(MediationErrorCode code);

struct MediationAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;     // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string networkName;
    std::string placement;
    double revenue = 0;       // USD, with the revenue-paid notification
};

struct MediationErrorInfo {
    MediationErrorCode code = MediationErrorCode::Unspecified;
    std::string message;
};

struct MediationReward {
    std::string label;
    int amount = 0;
};

struct MediationSdkConfiguration {
    bool hasUserConsent = false;
};

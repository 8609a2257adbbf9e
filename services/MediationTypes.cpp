/*
 * Turns the mediation enums into text through two constant tables indexed by the enum's number.
 * Each table must keep the order of the enumerators in MediationTypes.h, since only the position
 * ties a name to its value.
 */
#include "services/MediationTypes.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 9> kPositions{"TopLeft",    "TopCenter",  "TopRight",
                                                     "Centered",   "CenterLeft", "CenterRight",
                                                     "BottomLeft", "BottomCenter", "BottomRight"};
constexpr std::array<std::string_view, 10> kErrorCodes{"Unspecified",  "NoFill",         "AdLoadFailed",
                                                       "AdDisplayFailed", "NetworkError", "NetworkTimeout",
                                                       "NoNetwork",    "FullscreenAdAlreadyShowing",
                                                       "FullscreenAdNotReady", "InternalError"};
}  // namespace

std::string_view PositionName(AdViewPosition position) {
    auto i = static_cast<size_t>(position);
    // The cast turns a negative number into a huge index, so one comparison rejects both ends: -1
    // and 9 both give "Unknown".
    return i < kPositions.size() ? kPositions[i] : "Unknown";
}

std::string_view ErrorCodeName(MediationErrorCode code) {
    auto i = static_cast<size_t>(code);
    return i < kErrorCodes.size() ? kErrorCodes[i] : "Unknown";
}

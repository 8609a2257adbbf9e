/*
 * Builds the notifications of one ad format under a common label and clears them together; the
 * format Banner gives the label Mediation.Banner.
 */
#include "services/MediationFormatEvents.h"

MediationFormatEvents::MediationFormatEvents(const std::string& format)
    : OnAdLoadedEvent("Mediation." + format, "OnAdLoadedEvent"),
      OnAdLoadFailedEvent("Mediation." + format, "OnAdLoadFailedEvent"),
      OnAdDisplayedEvent("Mediation." + format, "OnAdDisplayedEvent"),
      OnAdDisplayFailedEvent("Mediation." + format, "OnAdDisplayFailedEvent"),
      OnAdClickedEvent("Mediation." + format, "OnAdClickedEvent"),
      OnAdHiddenEvent("Mediation." + format, "OnAdHiddenEvent"),
      OnAdRevenuePaidEvent("Mediation." + format, "OnAdRevenuePaidEvent"),
      OnAdReceivedRewardEvent("Mediation." + format, "OnAdReceivedRewardEvent") {}

// The members are listed by hand, so a notification added to the struct needs a line here as well
// as in the constructor, or Clear would pass it over.
void MediationFormatEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdDisplayedEvent.Clear();
    OnAdDisplayFailedEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdHiddenEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
    OnAdReceivedRewardEvent.Clear();
}

#include "gameplay/_Enemy/BatSwingTimer.h"

#include "engine/Schema.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(BatSwingTimer);

void BatSwingTimer::Describe(Schema<BatSwingTimer>& s) {
    s.Field("bat", &BatSwingTimer::bat).Field("interval", &BatSwingTimer::interval).Field("strikeTime", &BatSwingTimer::strikeTime);
    s.Method("Swing", &BatSwingTimer::Swing).Method("EndSwing", &BatSwingTimer::EndSwing);
}

void BatSwingTimer::Start() {
    bat->SetEnabled(false);
    InvokeRepeating("Swing", interval, interval);
}

// Switching the collider on while it overlaps the player counts as a fresh hit.
void BatSwingTimer::Swing() {
    bat->SetEnabled(true);
    Invoke("EndSwing", strikeTime);
}

void BatSwingTimer::EndSwing() { bat->SetEnabled(false); }

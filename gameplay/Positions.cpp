/*
 * Checks every 5 seconds whether the object has children left and sets the state to empty if not;
 * nothing here sets filled.
 */
#include "gameplay/Positions.h"

#include "engine/Schema.h"
#include "engine/Transform.h"

REGISTER_COMPONENT(Positions);

void Positions::Describe(Schema<Positions>& s) {
    s.Field("state", &Positions::state);
    s.Method("CheckPos", &Positions::CheckPos);
}

void Positions::Start() { InvokeRepeating("CheckPos", kCheckInterval, kCheckInterval); }

void Positions::CheckPos() {
    if (transform().childCount() == 0) state = PositionState::empty;
}

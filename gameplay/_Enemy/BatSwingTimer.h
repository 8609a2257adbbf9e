#pragma once
#include "engine/Behaviour.h"

class Collider;

// Stands in for a guard until guards exist: swings its bat on a timer, switching the bat's
// collider on for `strikeTime` every `interval` seconds of scaled time.
class BatSwingTimer : public Behaviour {
public:
    Ref<Collider> bat;         // scene data
    float interval = 2;        // seconds between swings
    float strikeTime = 0.25f;  // seconds the bat stays on per swing

    static void Describe(Schema<BatSwingTimer>& s);

protected:
    void Start() override;

private:
    void Swing();
    void EndSwing();
};

#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

template <class T>
class Schema;

// Makes a button pulse like jelly while it is enabled, in scaled time.
class JellyButtonLoop : public Behaviour {
public:
    static void Describe(Schema<JellyButtonLoop>& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float kRest = 0.5f;

    Routine JellyLoopEffect();
    Routine ScaleTo(Vector3 target, float duration);

    Vector3 originalScale{1, 1, 1};  // the rest scale, taken once
    RoutineHandle routine;
};

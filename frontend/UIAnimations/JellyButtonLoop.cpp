#include "frontend/UIAnimations/JellyButtonLoop.h"

#include <algorithm>

#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/Transform.h"

REGISTER_COMPONENT(JellyButtonLoop);

void JellyButtonLoop::Describe(Schema<JellyButtonLoop>& s) {
    s.Field("originalScale", &JellyButtonLoop::originalScale);
}

// Taken at the first activation only, so a re-enable mid-pulse keeps the true rest size.
void JellyButtonLoop::Awake() { originalScale = transform().localScale(); }

void JellyButtonLoop::OnEnable() {
    if (routine) StopRoutine(routine);
    routine = StartRoutine(JellyLoopEffect());
}

void JellyButtonLoop::OnDisable() { StopRoutine(routine); }

Routine JellyButtonLoop::JellyLoopEffect() {
    struct Step { float factor, seconds; };
    static constexpr Step kSteps[] = {{1.15f, 0.3f}, {0.85f, 0.3f}, {1.05f, 0.2f}, {1, 0.2f}};
    for (;;) {
        for (Step step : kSteps) {
            // Each step is a routine of its own: stopping the loop lets a step under way finish.
            RoutineHandle scaling = StartRoutine(ScaleTo(originalScale * step.factor, step.seconds));
            WaitUntil done{[scaling] { return !IsRoutineRunning(scaling); }};
            co_await done;
        }
        co_await WaitForSeconds(kRest);
    }
}

Routine JellyButtonLoop::ScaleTo(Vector3 target, float duration) {
    const Vector3 start = transform().localScale();
    float t = 0;
    while (t < duration) {
        transform().SetLocalScale(start + (target - start) * std::clamp(t / duration, 0.0f, 1.0f));
        t += Time::deltaTime;
        co_await NextFrame();
    }
    transform().SetLocalScale(target);
}

// Carries out the scripted taps, holds and drags on UI objects, in real time.
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/Debug.h"
#include "engine/EngineSystem.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

namespace {
// One hold or drag under way. Times are in microseconds of unscaled time, and last is where the
// previous event was sent, so each drag event can report its own movement.
struct Gesture {
    Ref<GameObject> target;
    Vector2 start;
    Vector2 delta;     // total movement; zero for a hold
    Vector2 last;
    int64_t began = 0;
    int64_t length = 0;
    bool drags = false;
};

// The world position's x and y serve directly as screen units; z is dropped.
Vector2 ScreenPosition(const GameObject& g) {
    Vector3 p = g.transform().position();
    return {p.x, p.y};
}

// Installs itself as the handler for scripted presses, holds and drags. A press is settled at once
// on the Button. A hold or drag sends pointer down when it begins, then FrameStart steps it until
// its time is up and Advance sends pointer up.
class UIInputSystem : public EngineSystem {
public:
    UIInputSystem() {
        auto& handlers = ScriptedInput::Handlers();
        handlers.press = [](GameObject& g) { return Press(g); };
        handlers.hold = [this](GameObject& g, float seconds) { return Begin(g, {}, seconds, false); };
        handlers.drag = [this](GameObject& g, Vector2 delta, float seconds) { return Begin(g, delta, seconds, true); };
    }
    ~UIInputSystem() override {
        // The hold and drag handlers capture this, so they must not outlive the system.
        auto& handlers = ScriptedInput::Handlers();
        handlers.press = nullptr;
        handlers.hold = nullptr;
        handlers.drag = nullptr;
    }

    // Input comes first in the frame, before the components update.
    void FrameStart() override {
        // Gestures begun since the last frame start join here, so each gets its first step at the
        // frame start after its pointer down.
        gestures_.insert(gestures_.end(), begun_.begin(), begun_.end());
        begun_.clear();
        std::vector<Gesture> now;
        now.swap(gestures_);
        // Gestures begun by a handler during this step wait in begun_ for the next frame.
        for (Gesture& g : now)
            if (Advance(g)) gestures_.push_back(g);
    }

private:
    // False means only that the object has no Button; a button that refuses the press is logged
    // and still counts as handled.
    static bool Press(GameObject& g) {
        Button* button = g.GetComponent<Button>();
        if (!button) return false;
        if (!button->Press())
            Debug::LogWarning(fmt::format("autoplay: press '{}': the button is disabled or not interactable; skipped", g.name));
        return true;
    }

    bool Begin(GameObject& g, Vector2 delta, float seconds, bool drags) {
        Gesture gesture;
        gesture.target = &g;
        gesture.start = gesture.last = ScreenPosition(g);
        gesture.delta = delta;
        gesture.began = Time::unscaledTimeMicros;
        // A negative length becomes zero, which ends the gesture on its first step.
        gesture.length = std::max<int64_t>(0, Time::ToMicros(seconds));
        gesture.drags = drags;
        PointerEvents::Down(g, {gesture.start, {}, gesture.start});
        begun_.push_back(gesture);
        return true;
    }

    // False when the gesture is over.
    static bool Advance(Gesture& g) {
        GameObject* target = g.target.TryGet();
        // A target hidden or destroyed mid-gesture gets no further events.
        if (!target || !target->activeInHierarchy()) return false;
        int64_t elapsed = Time::unscaledTimeMicros - g.began;
        bool done = elapsed >= g.length;
        if (g.drags) {
            // The position is worked out from the start rather than summed, so the final step
            // lands on start plus delta. A drag of 200 units over 1,000,000 microseconds has t =
            // 0.25 after 250,000, an offset of 50; if the last event was at 30, the reported
            // movement is 20.
            double t = done || g.length == 0 ? 1.0 : static_cast<double>(elapsed) / static_cast<double>(g.length);
            Vector2 at{g.start.x + static_cast<float>(g.delta.x * t), g.start.y + static_cast<float>(g.delta.y * t)};
            PointerEvents::Drag(*target, {at, {at.x - g.last.x, at.y - g.last.y}, g.start});
            g.last = at;
        }
        // Sent after the final drag event, so the release is reported at the end point; for a
        // hold, last is still the start.
        if (done) PointerEvents::Up(*target, {g.last, {}, g.start});
        return !done;
    }

    std::vector<Gesture> gestures_;
    std::vector<Gesture> begun_;
};
REGISTER_ENGINE_SYSTEM(UIInputSystem, SystemSlot::UIInput);
}  // namespace

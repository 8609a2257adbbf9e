// Carries out the scripted stick and look holds on the on-screen sticks, for as long as the
// engine runs (the UI carries out the presses, holds and drags).
#include "engine/EngineSystem.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/input/OnScreenStick.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"

namespace {
// The first stick of that output in the current scene, on no switched-off canvas, takes the
// scripted hold.
bool HoldStick(const char* output, Vector2 value, float seconds) {
    for (OnScreenStick* s : FindObjectsOfType<OnScreenStick>())
        if (s->isActiveAndEnabled() && s->output == output && !Canvas::Blocks(s->gameObject())) {
            Guarded(s, "Hold", [&] { s->Hold(value, seconds); });
            return true;
        }
    return false;
}

class StickInputSystem : public EngineSystem {
public:
    StickInputSystem() {
        auto& handlers = ScriptedInput::Handlers();
        handlers.stick = [](Vector2 v, float s) { return HoldStick("move", v, s); };
        handlers.look = [](Vector2 v, float s) { return HoldStick("look", v, s); };
    }
    ~StickInputSystem() override {
        auto& handlers = ScriptedInput::Handlers();
        handlers.stick = nullptr;
        handlers.look = nullptr;
    }
};
REGISTER_ENGINE_SYSTEM(StickInputSystem, SystemSlot::StickInput);
}  // namespace

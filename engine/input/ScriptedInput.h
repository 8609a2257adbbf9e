#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"

class GameObject;

// What a script (the autoplay, a test) does to the on-screen controls. The UI and the
// controls say how each kind is carried out; a kind nobody carries out is logged.
class ScriptedInput {
public:
    // A button pressed, by object name.
    static void Press(const std::string& objectName);
    // The on-screen move stick / look area held at a value for a while.
    static void Stick(Vector2 value, float seconds);
    static void Look(Vector2 value, float seconds);
    // An on-screen button held down for a while.
    static void Hold(const std::string& objectName, float seconds);
    // A pointer dragged by `delta` (screen units) over an area during `seconds`.
    static void Drag(Vector2 delta, const std::string& objectName, float seconds);

    struct HandlerSet {
        std::function<bool(GameObject&)> press;
        std::function<bool(Vector2, float)> stick;
        std::function<bool(Vector2, float)> look;
        std::function<bool(GameObject&, float)> hold;
        std::function<bool(GameObject&, Vector2, float)> drag;
    };
    // The handlers in force: filled in by the UI and controls when they start; reset by tests.
    static HandlerSet& Handlers();
};

/*
 * Forwards scripted input to whichever handlers are installed and logs a warning when the input is
 * not taken. Press, Hold and Drag first look up their object by name; Stick and Look go straight
 * to a handler. Handlers report by their bool whether they carried the input out.
 */
#include "engine/input/ScriptedInput.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace {
GameObject* Target(const std::string& kind, const std::string& name) {
    GameObject* g = GameObject::Find(name);
    if (!g) Debug::LogWarning(fmt::format("autoplay: {} '{}': no active object of that name; skipped", kind, name));
    return g;
}

void Unhandled(const std::string& what) {
    Debug::LogWarning(fmt::format("autoplay: {}: nothing in this scene takes that input; skipped", what));
}
}  // namespace

// The one shared set, handed out by reference so that others can install or remove handlers in
// place.
ScriptedInput::HandlerSet& ScriptedInput::Handlers() {
    static HandlerSet handlers;
    return handlers;
}

void ScriptedInput::Press(const std::string& objectName) {
    GameObject* g = Target("press", objectName);
    // A missing object was already logged by Target, so it gets no second warning. The handler is
    // tested before the call because calling an empty std::function throws; returning false is
    // logged like having none.
    if (g && !(Handlers().press && Handlers().press(*g))) Unhandled(fmt::format("press '{}'", objectName));
}

void ScriptedInput::Stick(Vector2 value, float seconds) {
    if (!(Handlers().stick && Handlers().stick(value, seconds))) Unhandled("stick");
}

void ScriptedInput::Look(Vector2 value, float seconds) {
    if (!(Handlers().look && Handlers().look(value, seconds))) Unhandled("look");
}

void ScriptedInput::Hold(const std::string& objectName, float seconds) {
    GameObject* g = Target("hold", objectName);
    if (g && !(Handlers().hold && Handlers().hold(*g, seconds))) Unhandled(fmt::format("hold '{}'", objectName));
}

void ScriptedInput::Drag(Vector2 delta, const std::string& objectName, float seconds) {
    GameObject* g = Target("drag", objectName);
    if (g && !(Handlers().drag && Handlers().drag(*g, delta, seconds))) Unhandled(fmt::format("drag on '{}'", objectName));
}

/*
 * Records activity requests in one shared state instead of launching anything, and throws in their
 * place while a failure message is set.
 */
#include "engine/device/AndroidBridge.h"

#include <fmt/format.h>

#include "engine/Debug.h"

namespace {
struct BridgeState {
    std::vector<std::string> started;
    std::optional<std::string> failure;
};
BridgeState& State() {
    static BridgeState state;
    return state;
}
}  // namespace

void AndroidBridge::StartActivity(const std::string& action) {
    // Checked before the push, so a call that throws leaves no entry in the started list.
    if (State().failure) throw AndroidException(*State().failure);
    State().started.push_back(action);
    Debug::Log(fmt::format("Android: startActivity {}", action));
}

const std::vector<std::string>& AndroidBridge::StartedActivities() { return State().started; }

void AndroidBridge::FailWith(std::optional<std::string> message) { State().failure = std::move(message); }

void AndroidBridge::Clear() { State() = {}; }

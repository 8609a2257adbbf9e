#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Guard.h"
#include "engine/ui/BoundCall.h"
#include "engine/ui/Listener.h"

// A UI event (a click, a value change). Listeners bound in the scene run first, in scene
// order, then those added in code, in the order they were added. Each runs in its own guard:
// a failing listener is logged and the rest still run.
template <class... Args>
class UIEvent {
public:
    std::vector<BoundCall> bound;  // scene data

    void AddListener(Listener<Args...> listener) { listeners_.push_back(std::move(listener)); }
    // Removes every code-added listener equal to this one.
    void RemoveListener(const Listener<Args...>& listener) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    }
    // Removes the code-added listeners; those bound in the scene stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    // Walks the listeners as they stood when the call began.
    void Invoke(Args... args) {
        std::vector<BoundCall> scene = bound;
        std::vector<Listener<Args...>> code = listeners_;
        for (const BoundCall& call : scene) Guarded(owner_, name_, [&] { call.Invoke(); });
        for (const auto& listener : code) Guarded(owner_, name_, [&] { listener(args...); });
    }

    // The component whose guard lines name this event ("Button.onClick on 'Play'").
    void SetOwner(const Object* owner, const char* name) {
        owner_ = owner;
        name_ = name;
    }

    static void ReadJson(const Json& j, UIEvent& out, FieldResolver& resolver) { ReadValue(j, out.bound, resolver); }

private:
    std::vector<Listener<Args...>> listeners_;
    const Object* owner_ = nullptr;
    const char* name_ = "listener";
};

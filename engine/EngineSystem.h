#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

// Every engine system's place, in frame order. A system takes its turn in each hook it
// overrides at its slot's place, so this list is the whole order.
enum class SystemSlot {
    // FrameStart: before pending Starts and Update
    Services,    // the simulated network's due answers
    Physics,     // physics step and contact callbacks
    UIInput,     // scripted taps, holds and drags move on
    Audio,       // sounding sources move on by the frame's real time
    // BeforeLateUpdate: after routines and delayed calls
    Tweens,
    Animators,
    Navigation,  // agents move; at SceneLoaded the navigation mesh is built
    Render,      // particle systems that do not loop end; at SceneLoaded the sky is set
    // No turn in the frame: set up and cleared with each engine
    Device,      // no links opened, no activities started, the clock at its start
    StickInput,  // scripted stick and look holds
};

// A part of the engine that takes its turn in the frame (physics, tweens, navigation...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FrameStart() {}                          // first in the frame
    virtual void BeforeLateUpdate() {}                    // after delayed calls, before LateUpdate
    virtual void SceneLoaded(const nlohmann::json&) {}    // the new scene's objects exist, before their Awake

    // The class name, for the guard's error lines.
    const char* Name() const { return name_; }

private:
    friend class Engine;
    const char* name_ = "EngineSystem";
};

namespace detail {
using SystemFactory = std::unique_ptr<EngineSystem> (*)();
bool RegisterSystem(SystemSlot slot, const char* name, SystemFactory factory);
}  // namespace detail

// Every engine made afterwards gets one T, taking its turns at `slot`.
#define REGISTER_ENGINE_SYSTEM(T, slot)                                                              \
    static const bool kSystem_##T = ::detail::RegisterSystem(slot, #T, []() -> std::unique_ptr<EngineSystem> { \
        return std::make_unique<T>();                                                                   \
    })

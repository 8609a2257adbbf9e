#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

class GameObject;
class Component;

// A part of the engine that takes its turn in the frame (physics, tweens, navigation...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PhysicsStep() {}                         // first in the frame
    virtual void TweenStep() {}                           // tweens, animators, agents: after delayed calls, before LateUpdate
    virtual void FrameEnd() {}                            // before destroyed objects are freed
    virtual void SceneLoaded(const nlohmann::json&) {}    // the new scene's objects exist, before their Awake
    virtual void ObjectDestroyed(GameObject&) {}          // at Destroy, before OnDisable/OnDestroy
    virtual void ComponentDestroyed(Component&) {}
};

namespace detail {
using SystemFactory = std::unique_ptr<EngineSystem> (*)();
bool RegisterSystem(int order, SystemFactory factory);
}  // namespace detail

// Every engine made afterwards gets one T; lower `order` takes its turn first.
#define REGISTER_ENGINE_SYSTEM(T, order)                                                     \
    static const bool kSystem_##T = ::detail::RegisterSystem(order, []() -> std::unique_ptr<EngineSystem> { \
        return std::make_unique<T>();                                                           \
    })

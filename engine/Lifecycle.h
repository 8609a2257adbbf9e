#pragma once
#include <memory>
#include <string>

class Behaviour;
class Component;
class GameObject;
class InvokeScheduler;
class RoutineScheduler;

namespace detail {
// The engine's own lifecycle calls, for the object, behaviour, transform and scene-loading
// code. Game code goes through GameObject, Behaviour and Transform instead.
class Lifecycle {
public:
    // Building: these touch only the objects, so scenes and prefabs are built before any
    // engine knows them.
    static std::unique_ptr<GameObject> MakeObject(std::string name);  // inactive, with its transform
    static void SetActiveFlag(GameObject& object, bool active);
    static void Link(GameObject& child, GameObject& parent);
    static void MarkPersistent(GameObject& root);
    // A behaviour attached to an active object wakes before this returns.
    static Component& Attach(GameObject& object, std::unique_ptr<Component> component);

    // The running engine's.
    static void Activate(GameObject& object);
    static void Deactivate(GameObject& object);
    static void EnableBehaviour(Behaviour& b);  // these two do nothing when no engine runs
    static void DisableBehaviour(Behaviour& b);
    static void DestroyObject(GameObject& object);
    static void DestroyComponent(Component& component);
    static RoutineScheduler& Routines();
    static InvokeScheduler& Invokes();
};
}  // namespace detail

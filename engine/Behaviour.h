#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

template <class T>
class Schema;
class Collider;
struct Collision;
struct PointerEventData;
namespace detail {
struct BehaviourHooks;
struct InvokeCall;
}

// Base of every game component. The engine calls the hooks in this order:
// Awake (first activation) -> OnEnable -> Start (once, before the first Update, while enabled)
// -> Update / LateUpdate each frame -> OnDisable -> OnDestroy.
class Behaviour : public Component {
    friend struct detail::BehaviourHooks;  // engine systems deliver contact and pointer events

public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return onEnableCalled_; }

    // Timed routines: run at once up to the first wait; stopped when the object is
    // deactivated or destroyed, not when only this component is disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // True from the start until the routine ends, fails or is stopped (with its object too).
    static bool IsRoutineRunning(RoutineHandle handle);

    // Delayed calls of a name-callable method, in scaled time.
    void Invoke(const std::string& method, float seconds);
    void InvokeRepeating(const std::string& method, float first, float every);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These bodies run only for a component without a hook of its own, so they tell the
    // engine to stop calling it; an override never calls them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class RoutineScheduler;
    friend class InvokeScheduler;
    detail::RoutineState* routines_ = nullptr;  // the scheduler's list of this one's routines
    detail::InvokeCall* invokes_ = nullptr;     // and of its pending delayed calls
    uint32_t updateSlot_ = 0;  // its entry in the engine's update list, once awoken
    bool enabled_ = true;
    bool awakeCalled_ = false;
    bool onEnableCalled_ = false;
    bool startCalled_ = false;
    bool startPending_ = false;
    bool noUpdate_ = false;      // has no Update of its own
    bool noLateUpdate_ = false;  // has no LateUpdate of its own
};

/*
 * Gives components their enabled switch, timed routines and delayed calls. Apart from the enabled
 * flag, the work is handed to Lifecycle and its routine and invoke schedulers, after checks that
 * refuse a bad request with a logged error.
 */
#include "engine/Behaviour.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/InvokeScheduler.h"
#include "engine/Lifecycle.h"
#include "engine/RoutineScheduler.h"

using detail::Lifecycle;

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Set before Lifecycle is called, so code it runs already sees the new value.
    enabled_ = value;
    if (value)
        Lifecycle::EnableBehaviour(*this);
    else
        Lifecycle::DisableBehaviour(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Being disabled does not prevent a start, but an inactive object or a dead component does;
    // the caller then gets an empty handle.
    if (!gameObject().activeInHierarchy() || !IsAlive()) {
        Debug::LogError(fmt::format("Routine couldn't be started because the game object '{}' is inactive", name()));
        return {};
    }
    return Lifecycle::Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Lifecycle::Routines().Stop(handle); }
void Behaviour::StopAllRoutines() { Lifecycle::Routines().StopAll(*this); }
bool Behaviour::IsRoutineRunning(RoutineHandle handle) { return Lifecycle::Routines().IsRunning(handle); }

void Behaviour::Invoke(const std::string& method, float seconds) {
    Lifecycle::Invokes().Schedule(*this, method, seconds, 0);
}
void Behaviour::InvokeRepeating(const std::string& method, float first, float every) {
    // Invoke passes 0 to mean no repeat, so a repeat time of 0 must not reach Schedule from here.
    if (every <= 0) {
        Debug::LogError(fmt::format("{}.InvokeRepeating('{}'): the repeat time must be above 0", TypeName(), method));
        return;
    }
    Lifecycle::Invokes().Schedule(*this, method, first, every);
}
void Behaviour::CancelInvoke(const std::string& method) { Lifecycle::Invokes().Cancel(*this, method); }
void Behaviour::CancelInvoke() { Lifecycle::Invokes().CancelAll(*this); }
bool Behaviour::IsInvoking(const std::string& method) const { return Lifecycle::Invokes().IsPending(*this, method); }
bool Behaviour::IsInvoking() const { return Lifecycle::Invokes().IsPending(*this); }

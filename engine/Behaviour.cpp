#include "engine/Behaviour.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Engine* engine = Engine::Current();
    if (!engine) return;
    if (value)
        engine->EnableBehaviour(*this);
    else
        engine->DisableBehaviour(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy() || !IsAlive()) {
        Debug::LogError(fmt::format("Routine couldn't be started because the game object '{}' is inactive", name()));
        return {};
    }
    return Engine::Get().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Get().Routines().Stop(handle); }
void Behaviour::StopAllRoutines() { Engine::Get().Routines().StopAll(*this); }

void Behaviour::Invoke(const std::string& method, float seconds) {
    Engine::Get().Invokes().Schedule(*this, method, seconds, 0);
}
void Behaviour::InvokeRepeating(const std::string& method, float first, float every) {
    if (every <= 0) {
        Debug::LogError(fmt::format("{}.InvokeRepeating('{}'): the repeat time must be above 0", TypeName(), method));
        return;
    }
    Engine::Get().Invokes().Schedule(*this, method, first, every);
}
void Behaviour::CancelInvoke(const std::string& method) { Engine::Get().Invokes().Cancel(*this, method); }
void Behaviour::CancelInvoke() { Engine::Get().Invokes().CancelAll(*this); }
bool Behaviour::IsInvoking(const std::string& method) const { return Engine::Get().Invokes().IsPending(*this, method); }
bool Behaviour::IsInvoking() const { return Engine::Get().Invokes().IsPending(*this); }

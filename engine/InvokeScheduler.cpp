#include "engine/InvokeScheduler.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Debug.h"
#include "engine/Guard.h"
#include "engine/Schema.h"
#include "engine/Time.h"

void InvokeScheduler::Schedule(Behaviour& owner, const std::string& method, float first, float every) {
    const ClassInfo* info = owner.Info();
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        Debug::LogError(fmt::format("Invoke: {} has no method '{}' to call by name", owner.TypeName(), method));
        return;
    }
    calls_.push_back({&owner, method, m, Time::timeMicros + Time::ToMicros(first), Time::ToMicros(every),
                      Time::frameCount, false});
}

void InvokeScheduler::Cancel(const Behaviour& owner, const std::string& method) {
    for (Call& c : calls_)
        if (c.owner == &owner && c.method == method) c.done = true;
}

void InvokeScheduler::CancelAll(const Behaviour& owner) {
    for (Call& c : calls_)
        if (c.owner == &owner) c.done = true;
}

bool InvokeScheduler::IsPending(const Behaviour& owner, const std::string& method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.done && c.owner == &owner && c.method == method; });
}

bool InvokeScheduler::IsPending(const Behaviour& owner) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.done && c.owner == &owner; });
}

void InvokeScheduler::RunDue() {
    // Calls scheduled while running wait for a later frame; the vector may grow meanwhile.
    for (size_t i = 0, n = calls_.size(); i < n; ++i) {
        if (calls_[i].done || calls_[i].frame >= Time::frameCount || Time::timeMicros < calls_[i].due) continue;
        if (calls_[i].every > 0) {
            calls_[i].due += calls_[i].every;
        } else {
            calls_[i].done = true;
        }
        Behaviour* owner = calls_[i].owner;
        const MethodInfo* m = calls_[i].info;
        if (!owner->IsAlive()) continue;
        Guarded(owner, m->name.c_str(), [&] { m->call(owner->Info()->fromComponent(owner), nullptr); });
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.done; }), calls_.end());
}

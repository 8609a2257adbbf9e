#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/EngineSystem.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/Transform.h"

REGISTER_COMPONENT(Animator);

namespace detail {
namespace {
// Enabled animators in the order they were enabled: the order they advance in.
std::vector<Animator*>& Playing() {
    static std::vector<Animator*> playing;
    return playing;
}

void Forget(Animator* a) {
    auto& p = Playing();
    p.erase(std::remove(p.begin(), p.end(), a), p.end());
}

// This frame's animators as their step began (an event may add or remove some); kept to
// spare a heap allocation every frame. One freed meanwhile is emptied out of it, so the walk
// holds no handle per animator.
std::vector<Animator*>& Stepping() {
    static std::vector<Animator*> stepping;
    return stepping;
}

// [t0, t1] or (t0, t1] holds `at + k * period` for some k >= 0 (period 0: k = 0 only).
bool Passes(double at, double t0, double t1, double period, bool fromStart) {
    if (t1 < t0) return false;
    if (fromStart && at == t0) return true;
    if (period <= 0) return t0 < at && at <= t1;
    if (t1 - t0 >= period) return true;
    double k = std::max(0.0, std::floor((t0 - at) / period) + 1);
    double next = at + k * period;
    if (next <= t0) next += period;
    return next <= t1;
}
}  // namespace

class AnimatorSystem : public EngineSystem {
public:
    void BeforeLateUpdate() override {
        std::vector<Animator*>& now = Stepping();
        now.assign(Playing().begin(), Playing().end());
        // A paused frame steps by 0 too, but only a hand-made Update(0) snaps the pose.
        for (size_t i = 0; i < now.size(); ++i)
            if (Animator* animator = now[i]; animator && animator->IsAlive())
                animator->Step(animator->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime, false);
        now.clear();
    }
};
namespace {
REGISTER_ENGINE_SYSTEM(AnimatorSystem, SystemSlot::Animators);
}  // namespace
}  // namespace detail

void Animator::Describe(Schema<Animator>& s) {
    s.Field("controller", &Animator::controller)
        .Field("avatar", &Animator::avatar)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("applyRootMotion", &Animator::applyRootMotion);
}

Animator::~Animator() {
    detail::Forget(this);
    auto& now = detail::Stepping();
    std::replace(now.begin(), now.end(), this, static_cast<Animator*>(nullptr));
}

void Animator::Awake() { Remember(transform()); }

void Animator::Remember(Transform& parent) {
    for (int i = 0; i < parent.childCount(); ++i) {
        Transform& child = *parent.GetChild(i);
        rest_.push_back({&child, &parent, child.localPosition(), child.localRotation()});
        Remember(child);
    }
}

void Animator::OnEnable() {
    detail::Forget(this);
    detail::Playing().push_back(this);
    // Switched on again after a ragdoll (or shown again), the limbs take their pose at once.
    if (controller && Ready()) SnapPose();
}

void Animator::OnDisable() { detail::Forget(this); }

bool Animator::Ready() {
    const AnimatorController* c = controller.TryGet();
    if (!c) {
        if (FirstWarning(warned_, "")) Debug::LogWarning(fmt::format("{}: has no animator controller", DebugName()));
        return false;
    }
    if (c != built_) Bind(*c);
    return true;
}

// A new controller starts from its defaults; its paths are looked up once, here.
void Animator::Bind(const AnimatorController& c) {
    built_ = &c;
    values_.assign(c.parameters.size(), {});
    for (size_t i = 0; i < c.parameters.size(); ++i) values_[i].number = c.parameters[i].defaultValue;
    warned_.clear();
    warnedIds_.clear();
    warnedEvents_.clear();
    bound_.clear();
    for (const std::string& path : c.paths) {
        bound_.emplace_back(transform().Find(path));
        if (!bound_.back())
            Debug::LogWarning(fmt::format("{}: '{}' keys '{}', which is not under this object; those keys move nothing",
                                          DebugName(), c.name, path));
    }
    Enter(c.defaultState, 0);
}

bool Animator::FirstWarning(std::set<std::string, std::less<>>& seen, std::string_view key) {
    if (seen.find(key) != seen.end()) return false;
    seen.emplace(key);
    return true;
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* use) const {
    if (!const_cast<Animator*>(this)->Ready()) return -1;
    int i = built_->FindParameter(name);
    if (i < 0) {
        if (FirstWarning(warned_, name))
            Debug::LogWarning(fmt::format("{}: parameter '{}' does not exist", DebugName(), name));
        return -1;
    }
    return OfType(i, type, use);
}

int Animator::Parameter(int id, AnimatorParameterType type, const char* use) const {
    if (!const_cast<Animator*>(this)->Ready()) return -1;
    int i = built_->FindParameter(id);
    if (i < 0) {
        if (warnedIds_.insert(id).second)
            Debug::LogWarning(fmt::format("{}: no parameter has the id {}", DebugName(), id));
        return -1;
    }
    return OfType(i, type, use);
}

int Animator::OfType(int index, AnimatorParameterType type, const char* use) const {
    const AnimatorParameter& p = built_->parameters[static_cast<size_t>(index)];
    if (p.type == type) return index;
    if (FirstWarning(warned_, p.name))
        Debug::LogWarning(fmt::format("{}: parameter '{}' is not a {}", DebugName(), p.name, use));
    return -1;
}

using PT = AnimatorParameterType;
void Animator::SetBool(const std::string& name, bool value) { Write(Parameter(name, PT::Bool, "bool"), value ? 1.0f : 0.0f); }
void Animator::SetFloat(const std::string& name, float value) { Write(Parameter(name, PT::Float, "float"), value); }
void Animator::SetInteger(const std::string& name, int value) {
    Write(Parameter(name, PT::Int, "int"), static_cast<float>(value));
}
void Animator::SetTrigger(const std::string& name) { Write(Parameter(name, PT::Trigger, "trigger"), 1); }
void Animator::ResetTrigger(const std::string& name) { Write(Parameter(name, PT::Trigger, "trigger"), 0); }
bool Animator::GetBool(const std::string& name) const { return Read(Parameter(name, PT::Bool, "bool")) != 0; }
float Animator::GetFloat(const std::string& name) const { return Read(Parameter(name, PT::Float, "float")); }
int Animator::GetInteger(const std::string& name) const {
    return static_cast<int>(Read(Parameter(name, PT::Int, "int")));
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!Ready()) return;
    int s = built_->FindState(state);
    if (s < 0) {
        Debug::LogError(fmt::format("{}: Play: no state named '{}' in '{}'", DebugName(), state, built_->name));
        return;
    }
    Enter(s, std::max(0.0f, normalizedTime) * built_->states[static_cast<size_t>(s)].length);
}

void Animator::Enter(int state, double time) {
    state_ = state;
    time_ = time;
    justEntered_ = true;
    ++entries_;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (!const_cast<Animator*>(this)->Ready()) return {};
    const AnimatorState& s = built_->states[static_cast<size_t>(state_)];
    return {s.name, static_cast<float>(time_ / s.length), s.length, s.loop};
}

inline bool Animator::Holds(const AnimatorCondition& c) const {
    float v = values_[static_cast<size_t>(c.parameter)].number;
    switch (c.mode) {
        case ConditionMode::If: return v != 0;
        case ConditionMode::IfNot: return v == 0;
        case ConditionMode::Greater: return v > c.threshold;
        case ConditionMode::Less: return v < c.threshold;
        case ConditionMode::Equals: return v == c.threshold;
        case ConditionMode::NotEqual: return v != c.threshold;
    }
    return false;
}

bool Animator::ExitReached(const AnimatorTransition& t, double n0, double n1) const {
    if (!t.hasExitTime) return true;
    const AnimatorState& s = built_->states[static_cast<size_t>(state_)];
    // A looping state with an exit time inside the clip leaves at that point of any loop.
    if (s.loop && t.exitTime < 1) return detail::Passes(t.exitTime, n0, n1, 1.0, false);
    return n1 >= t.exitTime;
}

void Animator::Take(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (built_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(c.parameter)].number = 0;
    Enter(t.target, 0);
}

void Animator::Update(float deltaTime) { Step(deltaTime, deltaTime <= 0); }

void Animator::Step(float deltaTime, bool snap) {
    if (!isActiveAndEnabled() || ((!built_ || controller.TryGet() != built_) && !Ready())) return;
    Advance(deltaTime);
    // An event may have switched us off.
    if (!isActiveAndEnabled()) return;
    if (snap)
        SnapPose();
    else if (!built_->states[static_cast<size_t>(state_)].tracks.empty())
        WritePose();
}

void Animator::Advance(float deltaTime) {
    const AnimatorController& c = *built_;
    const AnimatorState& s = c.states[static_cast<size_t>(state_)];
    double rate = std::max(0.0f, speed) * std::max(0.0f, s.speed);
    uint64_t entries = entries_;
    double t0 = time_;
    double t1 = t0 + std::max(0.0f, deltaTime) * rate;
    time_ = t1;
    if (t1 > t0) {
        bool fromStart = justEntered_;
        justEntered_ = false;
        if (!s.events.empty()) {
            FireEvents(s, t0, t1, fromStart);
            // An event may have switched us off, destroyed us or jumped to another state.
            if (!isActiveAndEnabled() || built_ != &c || entries_ != entries) return;
        }
    }
    auto due = [&](const AnimatorTransition& t) {
        for (const AnimatorCondition& k : t.conditions)
            if (!Holds(k)) return false;
        return true;
    };
    for (const AnimatorTransition& t : c.anyState)
        if ((t.target != state_ || t.toSelf) && due(t)) return Take(t);
    for (const AnimatorTransition& t : s.transitions)
        if (due(t) && ExitReached(t, t0 / s.length, t1 / s.length)) return Take(t);
}

void Animator::WritePose() {
    const AnimatorState& s = built_->states[static_cast<size_t>(state_)];
    if (s.tracks.empty()) return;
    // A loop starts over each length; a clip that does not loop holds its last frame.
    auto time = static_cast<float>(s.loop ? std::fmod(time_, static_cast<double>(s.length))
                                          : std::min(time_, static_cast<double>(s.length)));
    for (const AnimationTrack& track : s.tracks) {
        Transform* t = bound_[static_cast<size_t>(track.path)].TryGet();
        if (!t) continue;
        if (!track.positions.empty()) t->SetLocalPosition(track.PositionAt(time));
        if (!track.rotations.empty()) t->SetLocalRotation(track.RotationAt(time));
    }
}

void Animator::SnapPose() {
    for (const RestPose& r : rest_) {
        Transform* t = r.transform.TryGet();
        // One that went to another parent since (a dropped object) is no longer ours to pose.
        if (!t || t->parent() != r.parent.TryGet()) continue;
        t->SetLocalPosition(r.position);
        t->SetLocalRotation(r.rotation);
    }
    WritePose();
}

void Animator::FireEvents(const AnimatorState& state, double t0, double t1, bool fromStart) {
    // Each event fires at most once per step, however long the step.
    Ref<Animator> self(this);
    for (const ClipEvent& e : state.events) {
        if (!detail::Passes(e.event.time, t0, t1, state.loop ? state.length : 0.0, fromStart)) continue;
        if (!self || !isActiveAndEnabled()) return;
        Fire(e);
    }
}

void Animator::Fire(const ClipEvent& e) {
    const std::string& method = e.event.method;
    // A receiver may add or remove components, or step this animator again (which then
    // gathers into a list of its own): the list is taken out while it is walked.
    std::vector<Ref<Component>> receivers = std::move(receivers_);
    receivers.clear();
    for (const auto& c : gameObject().components())
        if (c->IsAlive() && c->Info() && c->Info()->FindMethod(method)) receivers.emplace_back(c.get());
    if (receivers.empty() && FirstWarning(warnedEvents_, method))
        Debug::LogWarning(fmt::format("{}: animation event '{}' of '{}' has no receiver on this object", DebugName(),
                                      method, built_->name));
    Ref<Animator> self(this);
    for (const Ref<Component>& r : receivers)
        if (Component* c = r.TryGet()) Guarded(c, method.c_str(), [&] { CallMethodByName(*c, method, e.call); });
    receivers.clear();
    if (self) receivers_ = std::move(receivers);
}

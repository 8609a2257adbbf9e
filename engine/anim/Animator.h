#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"

// Where the playhead of the current state stands.
struct AnimatorStateInfo {
    std::string name;             // empty without a controller
    float normalizedTime = 0;     // 1 per clip length played; keeps growing past 1
    float length = 0;             // seconds
    bool loop = false;
    bool IsName(const std::string& state) const { return name == state; }
};

namespace detail {
class AnimatorSystem;
}

// A parameter that code sets every frame, named once: set by its id, and warned about by its
// name, as by name, when the controller lacks it.
struct AnimatorParameterName {
    std::string_view name;
    int id;
    constexpr explicit AnimatorParameterName(std::string_view n) : name(n), id(AnimatorParameterId(n)) {}
};

// Plays an AnimatorController: advances the current state each frame after delayed calls
// (scaled time, or real time with `unscaledTime`), takes transitions, fires the clip's events
// and writes the current state's keyed local positions and rotations to the transforms they name.
// Switched off it freezes: state, time, parameters and pending triggers stay; no events fire,
// nothing moves. Switched on again, or snapped with Update(0), it puts every transform under
// its object back in its scene pose and then writes the current state's keys: the limbs of a
// ragdoll that has ended return to their pose.
class Animator : public Behaviour {
public:
    Ref<AnimatorController> controller;  // scene data
    Ref<Avatar> avatar;                  // scene data
    float speed = 1;                     // playback speed; 0 pauses, below 0 counts as 0
    bool unscaledTime = false;
    bool applyRootMotion = false;

    static void Describe(Schema<Animator>& s);
    ~Animator() override;

    // Parameters. A name the controller lacks, or of another type, is warned about once
    // per animator and changes nothing; getters then give false / 0.
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    // The same by id (StringToHash of the name, worked out once): no string is compared. An
    // id the controller lacks is warned about once per animator and id.
    static constexpr int StringToHash(std::string_view name) { return AnimatorParameterId(name); }
    void SetBool(int id, bool value) { Write(Index(id, AnimatorParameterType::Bool, "bool"), value ? 1.0f : 0.0f); }
    void SetFloat(int id, float value) { Write(Index(id, AnimatorParameterType::Float, "float"), value); }
    void SetInteger(int id, int value) {
        Write(Index(id, AnimatorParameterType::Int, "int"), static_cast<float>(value));
    }
    void SetTrigger(int id) { Write(Index(id, AnimatorParameterType::Trigger, "trigger"), 1); }
    void ResetTrigger(int id) { Write(Index(id, AnimatorParameterType::Trigger, "trigger"), 0); }
    bool GetBool(int id) const { return Read(Index(id, AnimatorParameterType::Bool, "bool")) != 0; }
    float GetFloat(int id) const { return Read(Index(id, AnimatorParameterType::Float, "float")); }
    int GetInteger(int id) const { return static_cast<int>(Read(Index(id, AnimatorParameterType::Int, "int"))); }
    void SetBool(AnimatorParameterName p, bool value) {
        Write(Index(p, AnimatorParameterType::Bool, "bool"), value ? 1.0f : 0.0f);
    }
    void SetFloat(AnimatorParameterName p, float value) { Write(Index(p, AnimatorParameterType::Float, "float"), value); }

    // Jumps to a state; an unknown name logs an error and changes nothing.
    void Play(const std::string& state, float normalizedTime = 0);
    // Advances by `deltaTime` seconds (times `speed`) and takes the first transition that
    // holds; Update(0) takes due transitions without moving time and snaps the whole pose.
    // Does nothing while off.
    void Update(float deltaTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

protected:
    using Behaviour::Update;  // the frame hook stays reachable beside the stepping call
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::AnimatorSystem;
    struct Value {
        float number = 0;  // floats, ints, and 0/1 for bools and triggers
    };
    // Where the scene put a transform under the animator's object, and under which parent.
    struct RestPose {
        Ref<Transform> transform;
        Ref<Transform> parent;
        Vector3 position;
        Quaternion rotation;
    };

    bool Ready();
    int Parameter(std::string_view name, AnimatorParameterType type, const char* use) const;
    int Parameter(int id, AnimatorParameterType type, const char* use) const;
    // Set every frame: with the controller bound, a parameter of the right type is one pass
    // over its few parameters (-1 when none is); anything else takes the long way, which warns.
    int Bound(int id, AnimatorParameterType type) const {
        if (built_ && controller.TryGet() == built_) {
            const std::vector<AnimatorParameter>& all = built_->parameters;
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i].id == id && all[i].type == type) return static_cast<int>(i);
        }
        return -1;
    }
    int Index(int id, AnimatorParameterType type, const char* use) const {
        int i = Bound(id, type);
        return i >= 0 ? i : Parameter(id, type, use);
    }
    int Index(AnimatorParameterName p, AnimatorParameterType type, const char* use) const {
        int i = Bound(p.id, type);
        return i >= 0 ? i : Parameter(p.name, type, use);
    }
    // `index` if that parameter is of `type`, else -1 (warned about once).
    int OfType(int index, AnimatorParameterType type, const char* use) const;
    void Write(int index, float value) {  // index -1: nothing
        if (index >= 0) values_[static_cast<size_t>(index)].number = value;
    }
    float Read(int index) const { return index >= 0 ? values_[static_cast<size_t>(index)].number : 0.0f; }
    // True the first time `key` is warned about in `seen` (the caller then formats its line).
    static bool FirstWarning(std::set<std::string, std::less<>>& seen, std::string_view key);
    bool Holds(const AnimatorCondition& c) const;
    bool ExitReached(const AnimatorTransition& t, double n0, double n1) const;
    void Take(const AnimatorTransition& t);
    void Enter(int state, double time);
    void Step(float deltaTime, bool snap);
    void Advance(float deltaTime);
    void FireEvents(const AnimatorState& state, double t0, double t1, bool fromStart);
    void Fire(const ClipEvent& event);
    void Bind(const AnimatorController& c);
    void WritePose();
    void SnapPose();
    void Remember(Transform& parent);

    const AnimatorController* built_ = nullptr;
    std::vector<Ref<Transform>> bound_;  // per path of the controller; empty where none was found
    std::vector<RestPose> rest_;         // every transform under the object, as it woke
    std::vector<Value> values_;
    int state_ = 0;
    double time_ = 0;          // seconds into the current state
    bool justEntered_ = true;  // the next step also fires events at the entry time
    uint64_t entries_ = 0;     // states entered so far: tells when an event jumped elsewhere
    std::vector<Ref<Component>> receivers_;              // an event's receivers, kept between steps
    mutable std::set<std::string, std::less<>> warned_;  // parameters, and "" for no controller
    mutable std::set<int> warnedIds_;                    // ids the controller lacks
    std::set<std::string, std::less<>> warnedEvents_;    // methods without a receiver
};

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "engine/anim/AnimationEvent.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A parameter's id: a 32-bit FNV-1a hash of its name, so a caller can look it up once and
// set it every frame without comparing strings.
constexpr int AnimatorParameterId(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

struct AnimatorParameter {
    std::string name;
    int id = 0;  // AnimatorParameterId(name); no two parameters of a controller share one
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int target = 0;  // index into the controller's states
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalized time of the source state
    float duration = 0;   // kept for the record; states switch at once
    bool toSelf = false;  // any-state transitions only: may restart the current state
};

// A value a transform takes `time` seconds into a clip.
template <class V>
struct AnimationKey {
    float time = 0;
    V value{};
};

// What a state's clip does to one transform: local positions and rotations, each track
// sorted by time. Between keys positions are interpolated linearly and rotations by slerp;
// before the first key and after the last the nearest key holds.
struct AnimationTrack {
    int path = 0;  // index into the controller's paths
    std::vector<AnimationKey<Vector3>> positions;
    std::vector<AnimationKey<Quaternion>> rotations;

    Vector3 PositionAt(float time) const;
    Quaternion RotationAt(float time) const;
};

// An event of a state's clip and what its method receives, built once at load: the
// event's `argument`, or the event itself when it has none.
struct ClipEvent {
    AnimationEvent event;
    Json call;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of the clip at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<ClipEvent> events;  // sorted by time
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimationTrack> tracks;  // empty: the state moves nothing
};

// A state machine read from `assets/animators/<name>.json`:
// {"parameters": [{"name": "Speed", "type": "float"|"int"|"bool"|"trigger", "default": 0}],
//  "defaultState": "Idle",
//  "states": [{"name": "Idle", "length": 1, "loop": true, "speed": 1,
//              "events": [{"time": 0.5, "method": "OnFootstep", "weight": 1, "argument": 3}],
//              "keys": {"": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 2, 0]}],
//                       "Hips/Chest": [{"time": 0.5, "rotation": [0, 90, 0]}]},
//              "transitions": [{"to": "Walk", "conditions": [{"parameter": "Speed", "greater": 0.1}],
//                               "exitTime": 0.9, "duration": 0.1}]}],
//  "anyState": [{"to": "Attack", "conditions": [{"parameter": "attack"}], "toSelf": false}]}
// Conditions: {"parameter": trigger}, {"parameter": bool, "is": true|false},
// {"parameter": float|int, "greater"|"less": x}, {"parameter": int, "equals"|"notEquals": n}.
// Keys: path (child names joined by '/', "" for the animator's own object) -> keys with a
// time in seconds of the clip and a local position and/or local rotation (Euler degrees).
class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    std::vector<std::string> paths;  // every path a state keys, once each
    int defaultState = 0;

    int FindState(std::string_view state) const;          // -1 when missing
    int FindParameter(std::string_view parameter) const;  // -1 when missing
    int FindParameter(int id) const;                      // by AnimatorParameterId; -1 when missing

    // Builds a controller from its JSON; nullptr with `error` naming what is wrong.
    static std::unique_ptr<AnimatorController> FromJson(const Json& json, std::string& error);
};

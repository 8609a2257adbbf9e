#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/anim/AnimationEvent.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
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

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of the clip at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<AnimatorTransition> transitions;
};

// A state machine read from `assets/animators/<name>.json`:
// {"parameters": [{"name": "Speed", "type": "float"|"int"|"bool"|"trigger", "default": 0}],
//  "defaultState": "Idle",
//  "states": [{"name": "Idle", "length": 1, "loop": true, "speed": 1,
//              "events": [{"time": 0.5, "method": "OnFootstep", "weight": 1, "argument": 3}],
//              "transitions": [{"to": "Walk", "conditions": [{"parameter": "Speed", "greater": 0.1}],
//                               "exitTime": 0.9, "duration": 0.1}]}],
//  "anyState": [{"to": "Attack", "conditions": [{"parameter": "attack"}], "toSelf": false}]}
// Conditions: {"parameter": trigger}, {"parameter": bool, "is": true|false},
// {"parameter": float|int, "greater"|"less": x}, {"parameter": int, "equals"|"notEquals": n}.
class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    int defaultState = 0;

    int FindState(std::string_view state) const;          // -1 when missing
    int FindParameter(std::string_view parameter) const;  // -1 when missing

    // Builds a controller from its JSON; nullptr with `error` naming what is wrong.
    static std::unique_ptr<AnimatorController> FromJson(const Json& json, std::string& error);
};

#pragma once
#include <string>

#include "engine/Schema.h"

// A call that a state's clip makes when its playhead passes `time` (seconds into the clip).
// A method that takes an argument receives `argument` when the event has one, else the event itself.
struct AnimationEvent {
    float time = 0;
    std::string method;
    Json argument;        // null: none
    float weight = 1;     // the clip's blend weight when the event fires

    static void Describe(Schema<AnimationEvent>& s) {
        s.Field("time", &AnimationEvent::time)
            .Field("method", &AnimationEvent::method)
            .Field("argument", &AnimationEvent::argument)
            .Field("weight", &AnimationEvent::weight);
    }
};

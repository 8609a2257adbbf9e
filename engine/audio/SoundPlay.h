#pragma once
#include <string>

#include "engine/Math.h"

// One sound started, as the audio journal keeps it.
struct SoundPlay {
    std::string clip;
    std::string source;       // the object of the audio source
    float volume = 1;
    bool oneShot = false;
    bool muted = false;
    double time = 0;          // real seconds since start
};

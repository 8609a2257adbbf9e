#pragma once
#include "engine/Behaviour.h"

// The ears of the scene. `pause` holds every audio source still (their positions freeze,
// they stay "playing") until it is lifted; the last write wins.
class AudioListener : public Behaviour {
public:
    static inline bool pause = false;
    static inline float volume = 1;
};

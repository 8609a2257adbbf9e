#pragma once
#include "engine/Asset.h"

template <class T>
class Schema;

// A sound from `assets/audioclips.json`: each entry needs its "length" in seconds.
class AudioClip : public Asset {
public:
    float length = 0;

    static void Describe(Schema<AudioClip>& s);
};

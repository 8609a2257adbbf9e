#pragma once
#include <cstdint>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Ref.h"

class AudioSource;

// Moves every sounding audio source on by the frame's real time, unless the listener is
// paused; resets the audio statics for each engine. A source knows whether it is in the
// list, so a Play costs the same however many sound.
class AudioMixer : public EngineSystem {
public:
    AudioMixer();
    void FrameStart() override;
    void Add(AudioSource& source);

private:
    std::vector<Ref<AudioSource>> sounding_;
    int64_t lastMicros_ = 0;
};

#pragma once
#include "engine/Behaviour.h"

// A particle system stand-in: playing or not, in scaled time; nothing is emitted.
// Stops by itself after `duration` unless it loops; stops when disabled.
class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = true;  // scene data
    bool loop = true;         // scene data
    float duration = 5;       // scene data, seconds

    static void Describe(Schema<ParticleSystem>& s);

    // Starts playing; a system already playing goes on (not restarted).
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }  // Play calls that started it

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    bool playing_ = false;
    int playCount_ = 0;
    int64_t startedMicros_ = 0;
};

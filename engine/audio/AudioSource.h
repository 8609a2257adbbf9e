#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class AudioClip;

// Plays clips in real (unscaled) time: the time scale does not slow sounds, the global
// AudioListener::pause and Pause() hold them. A clip plays until its length is reached,
// or forever with `loop`. Nothing is audible; every start goes to the AudioJournal.
class AudioSource : public Behaviour {
public:
    Ref<AudioClip> clip;      // scene data
    bool loop = false;        // scene data
    float volume = 1;         // scene data, 0..1
    bool playOnAwake = true;  // scene data
    bool mute = false;        // scene data

    static void Describe(Schema<AudioSource>& s);

    // Starts the clip from the beginning, also when it is playing or paused.
    void Play();
    void Pause();
    void UnPause();
    // Ends the clip and every one-shot.
    void Stop();
    // Plays a clip beside the main one; does not interrupt it or earlier one-shots.
    void PlayOneShot(Ref<AudioClip> oneShot, float volumeScale = 1);
    // A temporary object "One shot audio" at `position` plays the clip and is destroyed
    // when it ends.
    static void PlayClipAtPoint(Ref<AudioClip> clip, Vector3 position, float volume = 1);

    // True from Play until the clip ends or Stop, except while paused by Pause().
    bool isPlaying() const { return playing_ && !paused_; }
    // Seconds into the main clip.
    float time() const { return static_cast<float>(positionMicros_ / 1e6); }
    bool oneShotsPlaying() const { return !voices_.empty(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;
    struct Voice {
        int64_t remainingMicros;
    };
    bool CanPlay(const char* what);
    void Journal(const AudioClip& c, float v, bool oneShot);
    // Advances by real time; false when nothing is left playing.
    bool Advance(int64_t micros);

    bool playing_ = false;
    bool paused_ = false;
    int64_t positionMicros_ = 0;
    std::vector<Voice> voices_;
    bool destroyWhenDone_ = false;
    bool mixed_ = false;  // in the mixer's list of sounding sources
};

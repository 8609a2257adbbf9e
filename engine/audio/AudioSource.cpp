/*
 * Keeps the playback state of one source: a main clip with a position, and one-shot voices that
 * only count down. Starting a sound checks that the source is enabled, writes a journal entry and
 * enters the source in the AudioMixer. The mixer then calls Advance with elapsed real time until
 * it returns false.
 */
#include "engine/audio/AudioSource.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioJournal.h"
#include "engine/audio/AudioMixer.h"

REGISTER_COMPONENT(AudioSource);

void AudioSource::Describe(Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
    s.Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning(fmt::format("{}: the audio source on '{}' is disabled; nothing plays", what, gameObject().name));
    return false;
}

// Muted plays are recorded too, and the volume is clamped: 0.8 scaled by 2 is stored as 1.
void AudioSource::Journal(const AudioClip& c, float v, bool oneShot) {
    AudioJournal::Record({c.name, gameObject().name, std::clamp(v, 0.0f, 1.0f), oneShot, mute, Time::unscaledTime});
}

void AudioSource::Play() {
    AudioClip* c = clip.TryGet();
    if (!c || !CanPlay("Play")) return;
    playing_ = true;
    paused_ = false;
    positionMicros_ = 0;
    Journal(*c, volume, false);
    Engine::Get().System<AudioMixer>().Add(*this);
}

// With nothing sounding this leaves the source unpaused, so a later one-shot is not held back.
void AudioSource::Pause() { paused_ = playing_ || !voices_.empty(); }

void AudioSource::UnPause() { paused_ = false; }

// The mixer keeps its entry until its next Advance call returns false.
void AudioSource::Stop() {
    playing_ = paused_ = false;
    positionMicros_ = 0;
    voices_.clear();
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot, float volumeScale) {
    AudioClip* c = oneShot.TryGet();
    if (!c) {
        Debug::LogError(fmt::format("PlayOneShot on '{}' was given no clip", gameObject().name));
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // A voice stores only its time left, so later changes to `clip` do not affect it.
    voices_.push_back({Time::ToMicros(c->length)});
    Journal(*c, volume * volumeScale, true);
    Engine::Get().System<AudioMixer>().Add(*this);
}

void AudioSource::PlayClipAtPoint(Ref<AudioClip> c, Vector3 position, float v) {
    if (!c) {
        Debug::LogError("PlayClipAtPoint was given no clip");
        return;
    }
    GameObject& g = GameObject::Create("One shot audio");
    g.transform().SetPosition(position);
    auto& source = g.AddComponent<AudioSource>();
    // Set after the component is added, so an OnEnable run by AddComponent finds no clip and
    // starts nothing.
    source.clip = c;
    source.volume = v;
    source.destroyWhenDone_ = true;
    source.Play();
}

bool AudioSource::Advance(int64_t micros) {
    // Reporting true while paused keeps the source in the mixer's list, so UnPause need not add it
    // again.
    if (paused_) return true;
    for (Voice& v : voices_) v.remainingMicros -= micros;
    std::erase_if(voices_, [](const Voice& v) { return v.remainingMicros <= 0; });
    if (playing_) {
        int64_t length = clip ? Time::ToMicros(clip->length) : 0;
        positionMicros_ += micros;
        if (positionMicros_ >= length) {
            if (loop && length > 0) {
                // Keeps the overshoot: a 2 s clip at 1.9 s advanced by 0.3 s continues at 0.2 s.
                positionMicros_ %= length;
            } else if (!loop) {
                playing_ = false;
                positionMicros_ = 0;
            } else {
                // A looping clip without length stays playing at 0; the modulo above would divide
                // by zero.
                positionMicros_ = 0;
            }
        }
    }
    return playing_ || !voices_.empty();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

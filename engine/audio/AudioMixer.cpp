#include "engine/audio/AudioMixer.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioJournal.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

REGISTER_ENGINE_SYSTEM(AudioMixer, SystemSlot::Audio);

AudioMixer::AudioMixer() {
    AudioListener::pause = false;
    AudioListener::volume = 1;
    AudioJournal::Clear();
    lastMicros_ = Time::unscaledTimeMicros;
}

void AudioMixer::Add(AudioSource& source) {
    for (const Ref<AudioSource>& r : sounding_)
        if (r.TryGet() == &source) return;
    sounding_.emplace_back(&source);
}

// At the start of the frame, so a clip that ran out is seen as stopped by this frame's updates.
void AudioMixer::FrameStart() {
    int64_t micros = Time::unscaledTimeMicros - lastMicros_;
    lastMicros_ = Time::unscaledTimeMicros;
    if (AudioListener::pause) return;
    std::vector<Ref<AudioSource>> keep;
    for (const Ref<AudioSource>& r : sounding_) {
        AudioSource* s = r.TryGet();
        if (!s) continue;
        if (s->Advance(micros)) {
            keep.push_back(r);
        } else if (s->destroyWhenDone_) {
            Destroy(s->gameObject());
        }
    }
    sounding_ = std::move(keep);
}

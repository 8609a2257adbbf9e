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
    if (source.mixed_) return;
    source.mixed_ = true;
    sounding_.emplace_back(&source);
}

// At the start of the frame, so a clip that ran out is seen as stopped by this frame's updates.
void AudioMixer::FrameStart() {
    int64_t micros = Time::unscaledTimeMicros - lastMicros_;
    lastMicros_ = Time::unscaledTimeMicros;
    if (AudioListener::pause) return;
    // Compacted in place, so a steady frame allocates nothing. A source started meanwhile
    // (from a destroyed one's callbacks) goes behind the walk and is kept; a dropped entry
    // is cleared at once, so a source that ended and starts again is added anew.
    const size_t walked = sounding_.size();
    size_t kept = 0;
    for (size_t i = 0; i < walked; ++i) {
        AudioSource* s = sounding_[i].TryGet();
        if (s && s->Advance(micros)) {
            if (kept != i) sounding_[kept] = std::move(sounding_[i]);
            ++kept;
            continue;
        }
        sounding_[i].Reset();
        if (!s) continue;
        s->mixed_ = false;
        if (s->destroyWhenDone_) Destroy(s->gameObject());
    }
    sounding_.erase(sounding_.begin() + static_cast<std::ptrdiff_t>(kept),
                    sounding_.begin() + static_cast<std::ptrdiff_t>(walked));
}

/*
 * Keeps one process-wide list of started sounds, appended by Record and emptied by Clear.
 */
#include "engine/audio/AudioJournal.h"

#include <fmt/format.h>

#include "engine/Debug.h"

namespace {
std::vector<SoundPlay>& Entries() {
    static std::vector<SoundPlay> entries;
    return entries;
}
}  // namespace

// The reference is to the live list, so a later Record or Clear changes what the caller sees.
const std::vector<SoundPlay>& AudioJournal::Plays() { return Entries(); }

std::vector<std::string> AudioJournal::ClipNames() {
    std::vector<std::string> out;
    for (const SoundPlay& p : Entries()) out.push_back(p.clip);
    return out;
}

void AudioJournal::Clear() { Entries().clear(); }

void AudioJournal::Record(SoundPlay play) {
    if (printPlays)
        Debug::Log(fmt::format("Sound: '{}' on '{}'{}{}", play.clip, play.source, play.oneShot ? " (one-shot)" : "",
                               play.muted ? " (muted)" : ""));
    // Moved last, since the log line above still reads it.
    Entries().push_back(std::move(play));
}

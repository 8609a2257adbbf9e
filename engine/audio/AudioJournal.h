#pragma once
#include <vector>

#include "engine/audio/SoundPlay.h"

// Every sound started since the engine began, oldest first. With `printPlays` on, each
// one is also written to the debug log ("Sound: 'Click' on 'ButtonSound'").
class AudioJournal {
public:
    static inline bool printPlays = false;

    static const std::vector<SoundPlay>& Plays();
    static std::vector<std::string> ClipNames();
    static void Clear();
    static void Record(SoundPlay play);
};

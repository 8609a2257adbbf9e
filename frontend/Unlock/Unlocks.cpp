/*
 * Stores unlock flags as 1 in PlayerPrefs and counts new ones in memory.
 */
#include "frontend/Unlock/Unlocks.h"

#include "engine/store/PlayerPrefs.h"

namespace {
int made = 0;
}

bool Unlocks::IsSet(const std::string& key) { return PlayerPrefs::GetInt(key, 0) == 1; }

void Unlocks::Set(const std::string& key) {
    // Tested before the write, after which the key would already read 1.
    if (!IsSet(key)) ++made;
    PlayerPrefs::SetInt(key, 1);
}

int Unlocks::MadeThisRun() { return made; }

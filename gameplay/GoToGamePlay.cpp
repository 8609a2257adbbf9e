#include "gameplay/GoToGamePlay.h"

#include "engine/store/PlayerPrefs.h"

int GoToGamePlay::PosNo() { return PlayerPrefs::GetInt(PosKey, 0); }

void GoToGamePlay::SetPosNo(int value) {
    PlayerPrefs::SetInt(PosKey, value);
    PlayerPrefs::Save();
}

#pragma once
#include "engine/Behaviour.h"

// The level's pause and resume buttons. They write the global time scale and keep no state:
// the last writer of the time scale wins.
class PauseAndResumegame : public Behaviour {
public:
    static void Describe(Schema<PauseAndResumegame>& s);

    void PauseGame();
    void ResumeGame();
};

/*
 * Sets the global time scale to 0 or back to 1, whatever it was before; the schema exposes both
 * calls by name.
 */
#include "gameplay/PauseAndResumegame.h"

#include "engine/Schema.h"
#include "engine/Time.h"

REGISTER_COMPONENT(PauseAndResumegame);

void PauseAndResumegame::Describe(Schema<PauseAndResumegame>& s) {
    s.Method("PauseGame", &PauseAndResumegame::PauseGame);
    s.Method("ResumeGame", &PauseAndResumegame::ResumeGame);
}

void PauseAndResumegame::PauseGame() { Time::timeScale = 0; }

void PauseAndResumegame::ResumeGame() { Time::timeScale = 1; }

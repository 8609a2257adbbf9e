/*
 * Announces its step and plays a sound when a collider tagged Player enters; it keeps no memory,
 * so each entry announces the step again.
 */
#include "gameplay/Tutorial/TutorialTrigger.h"

#include "core/EventManager.h"
#include "core/Sounds/SoundManager.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(TutorialTrigger);

void TutorialTrigger::Describe(Schema<TutorialTrigger>& s) { s.Field("nextPath", &TutorialTrigger::nextPath); }

void TutorialTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    EventManager::DoFireShowNextPath(nextPath);
    SoundManager::Instance->PlayTriggerSound();
}

/*
 * Picks and starts the player's sounds on request. The jump clip follows the controller's jump
 * height, the ladder step is drawn at random, and the in-air sound depends on the controller being
 * off the ground. Describe registers the three methods under string names, so a renamed method
 * must keep its string for callers by name.
 */
#include "gameplay/_Player/PlayerSoundManager.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Schema.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/controller/ThirdPersonController.h"

REGISTER_COMPONENT(PlayerSoundManager);

void PlayerSoundManager::Describe(Schema<PlayerSoundManager>& s) {
    s.Field("jumpSource", &PlayerSoundManager::jumpSource)
        .Field("shortjump", &PlayerSoundManager::shortjump)
        .Field("shortjump2", &PlayerSoundManager::shortjump2)
        .Field("longjump", &PlayerSoundManager::longjump)
        .Field("controller", &PlayerSoundManager::controller)
        .Field("lader", &PlayerSoundManager::lader)
        .Field("laderclip", &PlayerSoundManager::laderclip)
        .Field("longInAir", &PlayerSoundManager::longInAir);
    s.Method("playJumpAudio", &PlayerSoundManager::playJumpAudio)
        .Method("PlayLadderStep", &PlayerSoundManager::PlayLadderStep)
        .Method("Jump", &PlayerSoundManager::Jump);
}

void PlayerSoundManager::playJumpAudio() {
    // Read at each call, so a changed height counts from the next jump: 4.9 plays shortjump, 5
    // shortjump2, 10 longjump.
    float h = controller->JumpHeight;
    jumpSource->clip = h < 5 ? shortjump : h < 10 ? shortjump2 : longjump;
    jumpSource->Play();
}

void PlayerSoundManager::PlayLadderStep() {
    // No clips: the climb goes on in silence, said once rather than at every step.
    if (laderclip.empty()) {
        if (!warnedNoSteps)
            Debug::LogWarning(
                fmt::format("PlayerSoundManager.PlayLadderStep: no clips in 'laderclip' on '{}'; nothing plays",
                            gameObject().name));
        warnedNoSteps = true;
        return;
    }
    // The size is passed as the upper bound, which relies on Range leaving that bound out.
    lader->clip = laderclip[Random::Range(0, static_cast<int>(laderclip.size()))];
    lader->Play();
}

void PlayerSoundManager::Jump() {
    // A sound still running is left to finish rather than restarted by a repeated call.
    if (!longInAir->isPlaying() && !controller->Grounded) longInAir->Play();
}

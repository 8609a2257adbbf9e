/*
 * Writes the pad's jump height to the entering player's controller and chooses the walking speed
 * from that height. Nothing here restores the old values on exit, so they last until something
 * else writes them.
 */
#include "gameplay/Mechanics/Boosters/IncreasePlayerJump.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/audio/AudioSource.h"
#include "engine/controller/ThirdPersonController.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(IncreasePlayerJump);

void IncreasePlayerJump::Describe(Schema<IncreasePlayerJump>& s) {
    s.Field("jumpHeitht", &IncreasePlayerJump::jumpHeitht)
        .Field("shoes", &IncreasePlayerJump::shoes)
        .Field("particles", &IncreasePlayerJump::particles)
        .Field("source", &IncreasePlayerJump::source)
        .Method("DeActivate", &IncreasePlayerJump::DeActivate);
}

void IncreasePlayerJump::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    Ref<ThirdPersonController> controller = other.owner().GetComponent<ThirdPersonController>();
    controller->JumpHeight = jumpHeitht;
    // Strictly above: a height of 2 gives the normal walking speed and leaves the pad in place,
    // 2.5 uses it up.
    if (jumpHeitht > kHighJump) {
        controller->MoveSpeed = controller->SprintSpeed;
        // Particles and sound are touched only with shoes assigned, so a pad without shoes needs
        // neither.
        if (shoes) {
            shoes->SetActive(false);
            particles->SetActive(true);
            source->Play();
        }
        Invoke("DeActivate", kDeActivateDelay);
    } else {
        controller->MoveSpeed = kWalkSpeed;
    }
}

void IncreasePlayerJump::DeActivate() { gameObject().SetActive(false); }

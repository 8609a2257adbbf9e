/*
 * Times a player taking a bat hit and recovering from it. The scene is built by hand: a floor, an
 * inactive player with its limbs, and the objects its fields point to; only then is the player
 * activated and run for a while untimed. Each iteration then puts the bat's trigger box on the
 * player, steps the engine through the reaction and moves the player back to the origin for the
 * next hit.
 */
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/controller/ThirdPersonController.h"
#include "engine/input/InputHolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "gameplay/_Player/PlayerManager.h"

namespace {

// Gives the component a new object of its own and returns the component, so a field of the player
// can be filled in one expression.
template <class T>
T& On(const char* name) {
    return GameObject::Create(name).AddComponent<T>();
}

// One bat hit on a player with a ten-limb ragdoll, through knock-back and recovery: 3 s of frames.
void PlayerHitAndRecovery(benchmark::State& state) {
    Engine engine;
    GameObject& floor = GameObject::Create("Floor");
    // A box 1 high centred at y = -0.5 has its top face at y = 0, the height the player is put
    // back to.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {200, 1, 200};
    GameObject& p = GameObject::Create("Player");
    // Held inactive until the references below are set; activating it earlier would run its
    // components with those fields still unfilled.
    p.SetActive(false);
    p.AddComponent<CharacterController>();
    p.AddComponent<InputHolder>();
    auto& animator = p.AddComponent<Animator>();
    auto& controller = p.AddComponent<ThirdPersonController>();
    auto& player = p.AddComponent<PlayerManager>();
    GameObject& model = GameObject::Create("Model", &p.transform());
    for (int i = 0; i < 10; ++i) {
        GameObject& limb = GameObject::Create("Limb", &model.transform());
        // Three columns at x = -0.2, 0 and 0.2, each limb 0.2 above the last: limb 4 sits at x =
        // 0, y = 0.9.
        limb.transform().SetLocalPosition({0.2f * static_cast<float>(i % 3) - 0.2f, 0.2f * static_cast<float>(i) + 0.1f, 0});
        limb.AddComponent<SphereCollider>().radius = 0.08f;
        limb.AddComponent<Rigidbody>().isKinematic = true;
    }
    GameObject& body = GameObject::Create("Body", &p.transform());
    auto& capsule = body.AddComponent<CapsuleCollider>();
    capsule.center = {0, 1, 0};
    GameObject& start = GameObject::Create("Start");
    player.PlayerMesh = {&model};
    player.playerAvatar = {nullptr};
    player.startpos = &start.transform();
    player.playerAnimator = &animator;
    player.controller = &controller;
    player.colider = &capsule;
    player.playerHealth = &On<Slider>("Bar");
    player.fadePanle = &GameObject::Create("Fade");
    player.mainCamera = &On<Camera>("Camera");
    player.MainCamera = player.mainCamera;
    player.PlayerCam = &GameObject::Create("PlayerCam");
    player.attackButton = &On<Button>("Attack");
    player.slap = &On<AudioSource>("Slap");
    player.die = &On<AudioSource>("Die");
    player.skinChange = &On<AudioSource>("Skin");
    player.attackSound = &On<AudioSource>("AttackSound");
    player.bloodParticles = &On<ParticleSystem>("Blood");
    player.changeSkin = &On<ParticleSystem>("SkinFx");
    player.playerTotalHealth = 1 << 30;  // never dies
    p.SetActive(true);
    GameObject& batObject = GameObject::Create("Bat");
    batObject.tag = "enemyBat";
    auto& bat = batObject.AddComponent<BoxCollider>();
    bat.isTrigger = true;
    bat.size = {0.3f, 0.3f, 0.3f};
    engine.Steps(65, 1.0 / 64);

    for (auto _ : state) {
        // Each iteration needs a hit that begins anew, so the collider is off during the move and
        // on again once the bat is in place.
        bat.SetEnabled(false);
        batObject.transform().SetPosition(p.transform().position() + Vector3{0, 0, -0.4f});
        bat.SetEnabled(true);
        engine.Steps(192, 1.0 / 64);
        // Undoes the knock-back, so displacement doesn't add up over the iterations and carry the
        // player off the floor.
        p.transform().SetPosition({0, 0, 0});
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(PlayerHitAndRecovery)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

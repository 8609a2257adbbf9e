/*
 * Builds the scene that the player tests share and gives them short ways to act on it. Build makes
 * a new engine, writes the assets, assembles the player with its child objects and runs it past
 * its start; tests then move a trigger onto the player, press the button or set the input, and
 * advance frames. Events raised through EventManager go to the hub log, and sounds are counted
 * from the audio journal. A test may call Build again for a new player, after which pointers taken
 * from the earlier one must not be used.
 */
#pragma once
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioJournal.h"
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
#include "gameplay/GoToGamePlay.h"
#include "gameplay/_Player/Laddercontroller.h"
#include "gameplay/_Player/PlayerManager.h"
#include "tests/support/EngineFixture.h"

namespace player_test {
// Attack ends by its animation event 0.375 s into the attack state.
inline constexpr const char* kAnimator = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "MotionSpeed", "type": "float"},
                 {"name": "Grounded", "type": "bool", "default": true}, {"name": "Jump", "type": "bool"},
                 {"name": "FreeFall", "type": "bool"}, {"name": "attack", "type": "trigger"},
                 {"name": "Climb", "type": "bool"}, {"name": "pickThings", "type": "bool"}],
  "states": [{"name": "Idle", "length": 1, "loop": true},
             {"name": "Attack", "length": 0.5, "events": [{"time": 0.375, "method": "EndAttack"}],
              "transitions": [{"to": "Idle", "exitTime": 1}]}],
  "anyState": [{"to": "Attack", "conditions": [{"parameter": "attack"}]}]})";

// What the hub raised, in order, with the scaled time of each raise.
struct HubLog {
    // Note appends to both vectors, so at[i] is the time of raised[i].
    std::vector<std::string> raised;
    std::vector<double> at;
    void Died() { Note("died"); }
    void Load(const std::string& scene) { Note("load " + scene); }
    void Path(bool show) { Note(show ? "path on" : "path off"); }
    void Note(std::string what) {
        raised.push_back(std::move(what));
        at.push_back(Time::time);
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(raised.begin(), raised.end(), what));
    }
};
}  // namespace player_test

// The player built in code on a flat floor (top at y = 0), at the origin, with two models
// (a ragdoll limb each), a ladder sensor, a health bar at 5 of 5, and a bat, a deadly object
// and a ladder volume kept far away.
class PlayerTest : public EngineTest {
protected:
    void SetUp() override {
        // A static that outlives the test: a model change in an earlier test would otherwise
        // decide which model this one starts with.
        GoToGamePlay::playerNo = 0;
        // Subscribed before Build, so that events raised during the player's start are logged too.
        // The subscriptions hold the address of hub.
        EventManager::OnPlayerDied.Add({&hub, &player_test::HubLog::Died});
        EventManager::OnLoadScene.Add({&hub, &player_test::HubLog::Load});
        EventManager::OnShowPlayerPath.Add({&hub, &player_test::HubLog::Path});
        Build();
    }
    void TearDown() override {
        // The handlers point into this fixture object, which is destroyed after the test, so
        // handlers left in the static events would have a dangling target. Each Remove names the
        // same object and method as its Add.
        EventManager::OnPlayerDied.Remove({&hub, &player_test::HubLog::Died});
        EventManager::OnLoadScene.Remove({&hub, &player_test::HubLog::Load});
        EventManager::OnShowPlayerPath.Remove({&hub, &player_test::HubLog::Path});
    }

    // A fresh engine and player; the player's start (model change, animator off for 1 s) is over.
    // With `shippedAnimator` the player runs the level's own controller, not the two-state one.
    void Build(bool shippedAnimator = false) {
        engine.reset();
        // Assigned in place, so its address, and with it the subscriptions from SetUp, stays good.
        // It comes after the old engine is gone, so nothing raised while that shuts down is left
        // in the log.
        hub = {};
        // The loops below append to these two, so they must start empty; the plain pointers are
        // simply assigned again.
        limbs.clear();
        weapons.clear();
        StartEngine();
        WriteAsset("animators/Player.json", shippedAnimator ? Shipped("animators/Player.json") : player_test::kAnimator);
        WriteAsset("avatars.json", R"({"Boy": {}, "Girl": {}})");
        WriteAsset("audioclips.json", R"({"Clip": {"length": 0.25}, "Short": {"length": 0.3}, "Short2": {"length": 0.3},
                                         "Long": {"length": 0.3}})");
        // The time scale is static and a test may have left time stopped, which would hold up
        // whatever in the start waits in scaled time.
        Time::timeScale = 1;

        GameObject& floor = GameObject::Create("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {100, 1, 100};

        GameObject& cam = GameObject::Create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 3, -6});
        camera = &cam.AddComponent<Camera>();
        playerCam = &GameObject::Create("PlayerCam");
        playerCam->SetActive(false);
        fade = &GameObject::Create("Fade");
        fade->SetActive(false);
        GameObject& bar = GameObject::Create("HealthBar");
        health = &bar.AddComponent<Slider>();
        health->SetMaxValue(5);
        health->SetValue(5);
        attackButton = &GameObject::Create("Attack").AddComponent<Button>();
        GameObject& start = GameObject::Create("Start");
        start.transform().SetPosition({3, 0, -3});

        GameObject& p = GameObject::Create("Player");  // as in the level, only the body is tagged
        // Kept inactive until its components, children and references are in place, so that
        // nothing on it wakes with half its fields unset.
        p.SetActive(false);
        cc = &p.AddComponent<CharacterController>();
        input = &p.AddComponent<InputHolder>();
        animator = &p.AddComponent<Animator>();
        animator->controller = engine->GetAssets().Get<AnimatorController>("Player");
        controller = &p.AddComponent<ThirdPersonController>();
        player = &p.AddComponent<PlayerManager>();
        // Boy is index 0 and Girl index 1 in PlayerMesh, playerAvatar and limbs alike, and
        // ChangePlayer takes that index. The limb's local position (0.3, 1.2, 0) is also the pose
        // that the pose test expects back after a stun.
        for (const char* name : {"Boy", "Girl"}) {
            GameObject& model = GameObject::Create(name, &p.transform());
            GameObject& limb = GameObject::Create(std::string(name) + "Arm", &model.transform());
            limb.transform().SetLocalPosition({0.3f, 1.2f, 0});
            limb.AddComponent<SphereCollider>().radius = 0.1f;
            limbs.push_back(&limb.AddComponent<Rigidbody>());
            limbs.back()->isKinematic = true;
            player->PlayerMesh.emplace_back(&model);
            player->playerAvatar.emplace_back(engine->GetAssets().Get<Avatar>(name));
        }
        GameObject& body = GameObject::Create("Body", &p.transform());
        body.tag = "Player";
        auto& capsule = body.AddComponent<CapsuleCollider>();
        capsule.center = {0, 1, 0};
        // Both hit windows start switched off. weapons keeps the same order as weaponCollider, so
        // a test can switch one by hand and see what the player does with it.
        for (const char* name : {"Weapon0", "Weapon1"}) {
            GameObject& w = GameObject::Create(name, &p.transform());
            w.tag = "playerBat";
            auto& box = w.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.SetEnabled(false);
            weapons.push_back(&box);
            player->weaponCollider.emplace_back(&box);
        }
        weapons[1]->gameObject().SetActive(false);  // the weapon not shown

        player->startpos = &start.transform();
        player->playerAnimator = animator;
        player->controller = controller;
        player->colider = &capsule;
        player->playerHealth = health;
        player->fadePanle = fade;
        // Two separate fields whose names differ only in case; both get the same camera.
        player->mainCamera = camera;
        player->MainCamera = camera;
        player->PlayerCam = playerCam;
        player->attackButton = attackButton;
        player->slap = &Source("Slap");
        player->die = &Source("Die");
        player->skinChange = &Source("SkinChange");
        player->attackSound = &Source("AttackSound");
        player->bloodParticles = &Particles("Blood");
        player->changeSkin = &Particles("ChangeSkin");
        // The ladder is noticed by this child trigger, 1 unit above the pivot, and not by the
        // body. Its Laddercontroller reaches the player through manager.
        GameObject& sensor = GameObject::Create("LadderSensor", &p.transform());
        sensor.transform().SetLocalPosition({0, 1, 0});
        sensor.AddComponent<SphereCollider>().isTrigger = true;
        sensor.AddComponent<Laddercontroller>().manager = player;
        p.SetActive(true);

        bat = &Trigger("Bat", "enemyBat", 0.3f);
        deadly = &Trigger("Spikes", "Enemy", 0.3f);
        ladder = &Trigger("Ladder", "LadderTrigger", 4);
        ladder->size = {4, 10, 4};
        // 66 frames are about 1.03 s, just past the second for which the start keeps the animator
        // off.
        Frame(66);
    }

    // Reads one of the game's own assets as text; a file that cannot be opened gives an empty
    // string.
    static std::string Shipped(const std::string& asset) {
        std::ifstream in(std::filesystem::path(GAME_ASSETS_DIR) / asset);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    AudioSource& Source(const char* name) {
        auto& s = GameObject::Create(name).AddComponent<AudioSource>();
        // A play on waking would enter the journal and spoil the counts that Plays takes by source
        // name.
        s.playOnAwake = false;
        s.clip = engine->GetAssets().Get<AudioClip>("Clip");
        return s;
    }
    // Set up before it wakes, as the level's are: still, and stopping after a second.
    ParticleSystem& Particles(const char* name) {
        GameObject& g = GameObject::Create(name);
        g.SetActive(false);
        auto& ps = g.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.loop = false;
        ps.duration = 1;
        g.SetActive(true);
        return ps;
    }
    // Makes a trigger cube at a corner of the floor, far from the player, to be brought in by
    // Touch.
    BoxCollider& Trigger(const char* name, const char* tag, float size) {
        GameObject& g = GameObject::Create(name);
        g.tag = tag;
        g.transform().SetPosition({50, 0, 50});
        auto& box = g.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {size, size, size};
        return box;
    }
    // Puts a trigger at the player's position plus `offset` so that a new contact begins in the next frame.
    void Touch(BoxCollider& trigger, Vector3 offset) {
        // Switching off and on makes the overlap count as new even where the trigger still lies on
        // the player from an earlier call. It stays in place afterwards.
        trigger.SetEnabled(false);
        trigger.transform().SetPosition(Position() + offset);
        trigger.SetEnabled(true);
        Frame();
    }
    // The default puts the bat 0.4 behind the player at pivot height, so the push goes level along
    // +z.
    void Strike(Vector3 offset = {0, 0, -0.4f}) { Touch(*bat, offset); }
    void Kill() { Touch(*deadly, {0, 0.5f, 0}); }
    // The ladder volume reaching from the floor to 10 units up around the player.
    void EnterLadder() { Touch(*ladder, {0, 5, 0}); }
    void LeaveLadder() {
        ladder->transform().SetPosition({50, 5, 50});
        Frame();
    }
    // 64 frames to the second, rounded to the nearest: 0.6 s is 38.4 and gives 38 frames, 2.4 s is
    // 153.6 and gives 154.
    void Seconds(double s) { Frame(static_cast<int>(s * 64 + 0.5)); }

    int Plays(const std::string& source) const {
        const auto& plays = AudioJournal::Plays();
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [&](const SoundPlay& p) { return p.source == source; }));
    }
    Vector3 Position() const { return player->transform().position(); }

    player_test::HubLog hub;
    PlayerManager* player = nullptr;
    CharacterController* cc = nullptr;
    InputHolder* input = nullptr;
    Animator* animator = nullptr;
    ThirdPersonController* controller = nullptr;
    Camera* camera = nullptr;
    GameObject* playerCam = nullptr;
    GameObject* fade = nullptr;
    Slider* health = nullptr;
    Button* attackButton = nullptr;
    BoxCollider* bat = nullptr;
    BoxCollider* deadly = nullptr;
    BoxCollider* ladder = nullptr;
    std::vector<Rigidbody*> limbs;
    std::vector<BoxCollider*> weapons;
};

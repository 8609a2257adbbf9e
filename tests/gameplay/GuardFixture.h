/*
 * Builds the one-guard scene that the guard tests play in and gives them short moves for it: place
 * or park a weapon, land a hit, set the player's distance, let time pass. A test calls Load first,
 * since it starts the engine, writes the assets and scene, and fills the pointers the other
 * helpers use. The coin events are subscribed once per test and write into one log, from which
 * Falls reads how often the guard went down. Load may be called again within a test; it discards
 * the old engine and empties the log.
 */
#pragma once
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "gameplay/_Enemy/EnemyAI.h"
#include "tests/support/EngineFixture.h"

namespace guard_test {
// What the coin events carried, in order.
struct CoinLog {
    // Both events write to the same list, so a test can compare their order as well as their
    // number.
    std::vector<std::string> raised;
    void Add(int amount) { raised.push_back("add " + std::to_string(amount)); }
    void Animate() { raised.push_back("animate"); }
};

// One guard: a bat guard or a robot, its health, its post, more EnemyAI fields ("name": value,).
struct GuardSetup {
    // Tests fill these fields by position, as in {false, 0, {10, 0, 10}}, so their order is part
    // of the interface.
    bool robot = false;
    int totalHealth = 5;
    Vector3 post{0, 0, 0};
    // Pasted directly before "TotalHealth" in the scene JSON, so text that isn't empty must end
    // with a comma.
    std::string extra{};
};
}  // namespace guard_test

// One guard on a 60 x 60 floor with its bat, a ragdoll limb, its sounds and blood, a door; a
// robot also has two shooters over one pool. The player stand-in starts far out of sight, and
// two weapons tagged "playerBat" wait beside the floor.
class GuardTest : public EngineTest {
protected:
    void SetUp() override {
        // The hub keeps the address of `coins`. Load empties that object by assignment and never
        // replaces it, so these subscriptions stay good across several loads.
        EventManager::OnAddcoin.Add({&coins, &guard_test::CoinLog::Add});
        EventManager::OnAnimateCoin.Add({&coins, &guard_test::CoinLog::Animate});
    }
    void TearDown() override {
        // Must name the same object and method pairs as SetUp, or the hub would keep pointing into
        // a destroyed fixture.
        EventManager::OnAddcoin.Remove({&coins, &guard_test::CoinLog::Add});
        EventManager::OnAnimateCoin.Remove({&coins, &guard_test::CoinLog::Animate});
    }

    void Load(const guard_test::GuardSetup& setup = {}) {
        // Ends the scene of an earlier Load; guard, agent, bat and player dangle from here until
        // they are set again below. Clearing the log afterwards also drops whatever the old scene
        // raised while it went down.
        engine.reset();
        coins = {};
        StartEngine();
        WriteAsset("audioclips.json", R"({"Thud": {"length": 0.2}})");
        WriteAsset("animators/Guard.json", R"({"parameters": [{"name": "isWalking", "type": "bool"},
            {"name": "isRunning", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
            "states": [{"name": "Idle", "length": 1, "loop": true},
                       {"name": "Strike", "length": 0.5, "transitions": [{"to": "Idle", "exitTime": 1}]}],
            "anyState": [{"to": "Strike", "conditions": [{"parameter": "Attack"}]}]})");
        WriteAsset("prefabs/Shot.json", R"({"objects": [{"id": "root", "tag": "enemyBat", "components": [
            {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.1}}, {"type": "Bullet"}]}]})");
        const Vector3 p = setup.post;
        // For a bat guard this stays empty: the gun objects are still in the scene, but its
        // EnemyAI isn't given them.
        const std::string robot = setup.robot ? R"("IsRobot": true, "shooting": "gun.0", "shooting1": "gun.1",)" : "";
        // The floor box is 1 high and centred at -0.5, so its top is at y = 0, the height of the
        // default post. It reaches 30 units each way from the origin, which leaves the weapons at
        // (40, 0, 40) outside it.
        WriteAsset("scenes/Yard.json", R"({"objects": [
            {"id": "floor", "transform": {"position": [0, -0.5, 0]},
             "components": [{"type": "BoxCollider", "fields": {"size": [60, 1, 60]}}, {"type": "NavMeshSurface"}]},
            {"id": "player", "transform": {"position": [25, 0, -25]}},
            {"id": "door"},
            {"id": "point.a", "transform": {"position": [-10, 0, 10]}},
            {"id": "point.b", "transform": {"position": [10, 0, -10]}},
            {"id": "pool", "components": [{"type": "ObjectPooler", "fields": {"objectPrefab": "Shot", "poolSize": 4}}]},
            {"id": "guard", "transform": {"position": [)" +
                   Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + R"(]}, "components": [
                {"type": "NavMeshAgent"},
                {"type": "Animator", "fields": {"controller": "Guard"}},
                {"type": "CapsuleCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "radius": 0.4, "height": 1.8}},
                {"type": "EnemyAI", "fields": {"weaponCollider": "guard.bat", "player": "player", "Die": "guard.die",
                    "slap": "guard.slap", "Blood": "guard.blood", "Door": "door", )" +
                   robot + setup.extra + R"( "TotalHealth": )" + std::to_string(setup.totalHealth) + R"(}}]},
            {"id": "guard.limb", "parent": "guard", "transform": {"position": [0, 1.4, 0]}, "components": [
                {"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 0.3]}}]},
            {"id": "guard.bat", "tag": "enemyBat", "parent": "guard", "transform": {"position": [0, 1, 1]},
             "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.2, 0.2, 1]}}]},
            {"id": "guard.die", "parent": "guard", "components": [{"type": "AudioSource", "fields": {"clip": "Thud", "playOnAwake": false}}]},
            {"id": "guard.slap", "parent": "guard", "components": [{"type": "AudioSource", "fields": {"clip": "Thud", "playOnAwake": false}}]},
            {"id": "guard.blood", "parent": "guard", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false, "loop": false}}]},
            {"id": "gun.0", "parent": "guard", "transform": {"position": [0.3, 1.5, 0.5]}, "components": [
                {"type": "AudioSource", "fields": {"clip": "Thud", "playOnAwake": false}},
                {"type": "ShootWithPooling", "fields": {"pooler": "pool", "spawnPoint": "gun.0", "shoot": "gun.0"}}]},
            {"id": "gun.1", "parent": "guard", "transform": {"position": [-0.3, 1.5, 0.5]}, "components": [
                {"type": "AudioSource", "fields": {"clip": "Thud", "playOnAwake": false}},
                {"type": "ShootWithPooling", "fields": {"pooler": "pool", "spawnPoint": "gun.1", "shoot": "gun.1"}}]},
            {"id": "weapon.0", "tag": "playerBat", "transform": {"position": [40, 0, 40]},
             "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.3, 0.3, 0.3]}}]},
            {"id": "weapon.1", "tag": "playerBat", "transform": {"position": [40, 0, 40]},
             "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.3, 0.3, 0.3]}}]}]})");
        ASSERT_TRUE(engine->LoadSceneNow("Yard"));
        // Looked up afresh after each load, because the engine owns these components and the
        // previous ones went with it.
        guard = engine->FindById("guard")->GetComponent<EnemyAI>();
        agent = guard->GetComponent<NavMeshAgent>();
        bat = engine->FindById("guard.bat")->GetComponent<BoxCollider>();
        player = &engine->FindById("player")->transform();
    }

    // Brings a weapon onto the guard's body so that a contact begins in the next physics step.
    void Place(int weapon) {
        auto* w = engine->FindById("weapon." + std::to_string(weapon))->GetComponent<BoxCollider>();
        w->SetEnabled(false);
        // One unit up is the centre of the guard's capsule, whose object position is at its feet.
        w->transform().SetPosition(guard->transform().position() + Vector3{0, 1, 0});
        w->SetEnabled(true);
    }
    // One hit, the weapon taken away again after it, so that a guard getting up isn't hit anew.
    void Hit(int weapon = 0) {
        // The order matters: the single frame between placing and parking holds the physics step
        // that reports the contact.
        Place(weapon);
        Frame();
        Park(weapon);
    }
    void Park(int weapon) {
        engine->FindById("weapon." + std::to_string(weapon))->transform().SetPosition({40, 0, 40});
    }
    // Rounds to the nearest whole frame at 64 frames a second: Seconds(2.7) is 172.8 and runs 173
    // frames.
    void Seconds(double s) { Frame(static_cast<int>(s * 64 + 0.5)); }
    // Puts the player stand-in at `distance` along +x from the guard.
    void PlayerAt(float distance) {
        Vector3 g = guard->transform().position();
        // Height and z are the guard's own, so the gap is the x offset alone. The player is moved
        // once and doesn't follow, so a walking guard changes the distance.
        player->SetPosition({g.x + distance, g.y, g.z});
    }
    int Falls() const {
        int n = 0;
        // A fall is recognised by its payment of 100; a payment of another amount isn't counted.
        for (const std::string& r : coins.raised) n += r == "add 100";
        return n;
    }
    // std::to_string writes plain decimals with six places and no exponent, which JSON accepts as
    // a number.
    static std::string Num(float v) { return std::to_string(v); }

    guard_test::CoinLog coins;
    // Borrowed from the engine, null before the first Load and valid until the next one.
    EnemyAI* guard = nullptr;
    NavMeshAgent* agent = nullptr;
    BoxCollider* bat = nullptr;
    Transform* player = nullptr;
};

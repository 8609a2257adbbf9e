/*
 * Fires projectiles from a pooled shooter and follows them out of the queue, through their flight
 * and back. A copy counts as out while it is active and as waiting while it is queued, so the two
 * numbers together show where the copies are. Apart from plain shots, the tests take an empty
 * queue, a pool not yet filled, a destroyed shooter and a flight to a given point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "gameplay/_Enemy/ObjectPooler.h"
#include "gameplay/_Enemy/ShootWithPooling.h"
#include "tests/support/EngineFixture.h"

namespace {
// A shooter at the origin firing along +z from a pool of `poolSize` projectiles.
class ShooterPoolTest : public EngineTest {
protected:
    void Load(int poolSize) {
        StartEngine();
        WriteAsset("audioclips.json", R"({"Shot": {"length": 0.1}})");
        WriteAsset("prefabs/Shot.json", R"({"objects": [{"id": "root", "tag": "enemyBat", "components": [
            {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.1}}, {"type": "Bullet"}]}]})");
        WriteAsset("scenes/Range.json", R"({"objects": [
            {"id": "pool", "components": [{"type": "ObjectPooler", "fields": {"objectPrefab": "Shot", "poolSize": )" +
                                              std::to_string(poolSize) + R"(}}]},
            {"id": "gun", "transform": {"position": [0, 1, 0]}, "components": [
                {"type": "AudioSource", "fields": {"clip": "Shot", "playOnAwake": false}},
                {"type": "ShootWithPooling", "fields": {"pooler": "pool", "spawnPoint": "gun", "shoot": "gun"}}]}]})");
        ASSERT_TRUE(engine->LoadSceneNow("Range"));
        pool = engine->FindById("pool")->GetComponent<ObjectPooler>();
        gun = engine->FindById("gun")->GetComponent<ShootWithPooling>();
        // The pool fills itself as it starts, so a frame has to run before the queue is counted.
        Frame();
    }
    // The projectiles out now: active copies of the template.
    static std::vector<GameObject*> Out() { return GameObject::FindGameObjectsWithTag("enemyBat"); }

    ObjectPooler* pool = nullptr;
    ShootWithPooling* gun = nullptr;
};

TEST_F(ShooterPoolTest, ShotsTakeTheLongestWaitingCopyAndFlyStraightForThreeSeconds) {
    Load(3);
    ASSERT_EQ(pool->queued(), 3u);
    std::vector<GameObject*> order;
    for (int i = 0; i < 3; ++i) {
        gun->Shoot();
        order.push_back(Out().back());
        Frame(64);
    }
    EXPECT_EQ(ShootWithPooling::shooting.TryGet(), gun);
    // The shots were made at 0, 1 and 2 s and the clock now reaches 3.5 s, so only the first has
    // flown its three seconds.
    Frame(32);  // the first is back, 3 s after its shot
    EXPECT_EQ(pool->queued(), 1u);
    gun->Shoot();
    auto out = Out();
    EXPECT_NE(std::find(out.begin(), out.end(), order[0]), out.end()) << "the first copy queued is handed out first";
    // Shot at 2 s, so 1.5 s of flight at speed 20 makes 30, and the frame of the shot itself adds
    // 20 / 64 = 0.3125.
    EXPECT_NEAR(order[2]->transform().position().z, 20 * (1.5 + kFrame), 1e-3f) << "moves in the frame of its shot";
}

TEST_F(ShooterPoolTest, AnEmptyQueueMakesANewCopyThatStaysInThePool) {
    Load(1);
    gun->Shoot();
    gun->Shoot();
    EXPECT_EQ(Out().size(), 2u);
    Frame(64 * 3 + 2);
    EXPECT_TRUE(Out().empty());
    EXPECT_EQ(pool->queued(), 2u) << "one more than it was filled with";
}

TEST_F(ShooterPoolTest, AShotBeforeThePoolIsFilledMakesACopyAtTheSpawnPose) {
    Load(2);
    auto& late = GameObject::Create("LatePool").AddComponent<ObjectPooler>();  // starts before the next frame
    late.objectPrefab = engine->GetAssets().Get<Prefab>("Shot");
    late.poolSize = 2;
    gun->pooler = &late;
    // The late pool has not started, so its queue is empty and this shot makes a copy. The start
    // then adds 2, and the copy comes back as the third.
    gun->Shoot();
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_NEAR(Out()[0]->transform().position().y, 1, 1e-5f);
    Frame(64 * 3 + 2);
    EXPECT_EQ(late.queued(), 3u);
}

TEST_F(ShooterPoolTest, ProjectilesInFlightGoBackWhenTheirShooterIsDestroyed) {
    Load(4);
    gun->Shoot();
    gun->Shoot();
    Frame(10);
    // Ten frames in, both shots are far from their three seconds, so only the shooter's end can
    // send them back.
    Destroy(gun->gameObject());
    EXPECT_TRUE(Out().empty()) << "no projectile hangs in the air";
    EXPECT_EQ(pool->queued(), 4u);
}

TEST_F(ShooterPoolTest, MoveBulletFliesToItsPointAndASpeedOfZeroEndsTheFlight) {
    Load(2);
    // At speed 8 the 4 units take half a second, well inside the two waited. At speed 0 the point
    // is out of reach, so the flight must end without arriving or the copy would stay out.
    for (float speed : {8.0f, 0.0f}) {
        GameObject& shot = pool->GetPooledObject({0, 0, 0}, Quaternion::identity());
        gun->StartRoutine(gun->MoveBullet(&shot, {0, 0, 4}, speed));
        Frame(64 * 2);
        EXPECT_FALSE(shot.activeSelf()) << speed;
        EXPECT_EQ(shot.transform().position().z, speed > 0 ? 4 : 0) << speed;
        EXPECT_EQ(pool->queued(), 2u) << speed;
    }
}
}  // namespace

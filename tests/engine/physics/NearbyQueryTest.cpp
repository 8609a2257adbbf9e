/*
 * Compares queries on a gathered list of nearby colliders with the answers the physics world gives
 * without one. A frame has to run after boxes are added or moved, then GatherNearby collects what
 * lies in a box, and sweeps and rays take that list as their last argument. The tests look at the
 * answers, at how much of the list an answer rested on, and at the order of the list's beginning.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineFixture.h"

namespace {
using detail::PhysicsWorld;

// A floor whose top is at y = 0 and a wall whose face is at x = 5; what is gathered lies
// within a unit of the origin, so the wall is left out.
class NearbyQuery : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        Box({0, -0.5f, 0}, {40, 1, 40});
        Box({5.5f, 1, 0}, {1, 4, 40});
        Frame();
        world = PhysicsWorld::Current();
    }
    GameObject& Box(Vector3 at, Vector3 size) {
        GameObject& g = GameObject::Create("box");
        g.transform().SetPosition(at);
        g.AddComponent<BoxCollider>().size = size;
        return g;
    }
    PhysicsWorld* world = nullptr;
};
}  // namespace

TEST_F(NearbyQuery, SweepsAndRaysAnswerAsTheBroadphaseWalkDoesAlsoReachingOutsideTheGatheredBox) {
    const detail::Nearby& nearby = world->GatherNearby({-1, -1, -1}, {1, 2, 1});
    btCapsuleShape capsule(0.5f, 1);
    struct Case { const char* what; Vector3 from, to; bool hits; };
    // The capsule reaches 1 below its centre and 0.5 to the side. Going down, its foot passes from
    // 0.2 to -0.2, through the floor's top; along the floor it stays at 0.2; the wall stops it at
    // x = 4.5, far outside the gathered box.
    for (Case c : {Case{"down onto the floor", {0, 1.2f, 0}, {0, 0.8f, 0}, true},
                   Case{"along the floor", {0, 1.2f, 0}, {0.4f, 1.2f, 0.3f}, false},
                   Case{"out to the wall", {0, 1.2f, 0}, {8, 1.2f, 0}, true}}) {
        PhysicsWorld::SweepHit walked, own;
        bool walkedHit = world->Sweep(capsule, c.from, c.to, nullptr, walked);
        EXPECT_EQ(walkedHit, c.hits) << c.what;
        EXPECT_EQ(world->Sweep(capsule, c.from, c.to, nullptr, own, &nearby), walkedHit) << c.what;
        // Compared exactly, not within a tolerance: the list may change how colliders are found,
        // but not the result.
        EXPECT_EQ(own.fraction, walked.fraction) << c.what;
        EXPECT_EQ(own.normal, walked.normal) << c.what;
        // The same segment as a ray from the capsule's foot.
        Vector3 foot{0, -1, 0};
        EXPECT_EQ(world->RayHitsOther(c.from + foot, c.to + foot, nullptr, &nearby), c.hits) << c.what;
    }
}

TEST_F(NearbyQuery, AWalkRestsOnTheGatheredCollidersUpToWhereItsAnswerWasSettled) {
    // A post on the floor, its face at x = 0.6; the floor comes after it in the gathered list.
    Box({0.7f, 0.5f, 0}, {0.2f, 1, 0.2f});
    Frame();
    const detail::Nearby& nearby = world->GatherNearby({-1, -1, -1}, {1, 3, 1});
    size_t postAt = 0;
    auto xOf = [&](size_t i) {
        return detail::BodyOf(static_cast<const btCollisionObject*>(nearby.proxies[i]->m_clientObject))
            ->collider->transform().position().x;
    };
    while (postAt < nearby.proxies.size() && xOf(postAt) != 0.7f) ++postAt;
    const size_t all = nearby.proxies.size();
    // Something must follow the post in the list, or stopping there and walking to the end would
    // give the same count. This also fails if the post was not found.
    ASSERT_LT(postAt + 1, all);
    btCapsuleShape capsule(0.5f, 1);
    struct Case { const char* what; bool ray; Vector3 from, to; size_t rests; };
    // From x = 0.1 the capsule's side is already at the post's face, 0.1 + 0.5 = 0.6, and nothing
    // later can be met sooner. From -0.3 it gets there two thirds of the way along, so a later
    // collider could still be nearer and the whole list counts. A ray only answers yes or no, so
    // its first hit settles it.
    for (Case c : {Case{"a sweep met at its start", false, {0.1f, 1.2f, 0}, {0.3f, 1.2f, 0}, postAt + 1},
                   Case{"a sweep met on its way", false, {-0.3f, 1.2f, 0}, {0.3f, 1.2f, 0}, all},
                   Case{"a sweep meeting nothing", false, {0, 1.2f, 0}, {-0.4f, 1.2f, 0.3f}, all},
                   Case{"a ray meeting the post", true, {0.5f, 0.5f, 0}, {0.9f, 0.5f, 0}, postAt + 1},
                   Case{"a ray meeting nothing", true, {0, 0.5f, 0}, {0.3f, 0.5f, 0.3f}, all}}) {
        // Gathered anew so that each case starts from a fresh list. `nearby` is a reference taken
        // before the loop, so this relies on the world gathering into the same object again.
        world->GatherNearby({-1, -1, -1}, {1, 3, 1});
        PhysicsWorld::SweepHit hit;
        if (c.ray)
            world->RayHitsOther(c.from, c.to, nullptr, &nearby);
        else
            world->Sweep(capsule, c.from, c.to, nullptr, hit, &nearby);
        EXPECT_EQ(nearby.used, c.rests) << c.what;
    }
}

TEST_F(NearbyQuery, TheFirstFewAreTheGatheringsFirstAlsoWithSomeJustMoved) {
    std::vector<GameObject*> posts;
    // Eight posts from x = -0.8 to 0.6, which stay inside the gathered box through all the moves
    // below; with the floor that makes the more than 8 asserted.
    for (int i = 0; i < 8; ++i) posts.push_back(&Box({-0.8f + 0.2f * static_cast<float>(i), 0.5f, 0.5f}, {0.1f, 1, 0.1f}));
    for (int i = 0; i < 4; ++i) Frame();
    // Some moved since (in the broadphase's moving set) and some not; then none for a while (an empty moving set).
    for (float dz : {-1.0f, 0.5f, 0.0f}) {
        for (size_t i = 0; dz != 0 && i < posts.size(); i += 3) posts[i]->transform().Translate({0, 0, dz});
        for (int i = 0; i < (dz != 0 ? 1 : 4); ++i) Frame();
        const std::vector<const btBroadphaseProxy*> all = world->GatherNearby({-1, -1, -1}, {1, 3, 1}).proxies;
        ASSERT_GT(all.size(), 8u);
        // Runs from none to one more than there are; asking for too many must give the whole list.
        for (size_t count = 0; count <= all.size() + 1; ++count) {
            std::vector<const btBroadphaseProxy*> first(all.begin(), all.begin() + std::min(count, all.size()));
            EXPECT_EQ(world->FirstNearby({-1, -1, -1}, {1, 3, 1}, count), first) << count;
        }
    }
}

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/ContactListener.h"
#include "tests/support/EngineFixture.h"

namespace {
// A floor whose top is at y = 0, a wall whose face is at x = 2, a capsule standing at the origin.
class Controller : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        Box("floor", {0, -0.5f, 0}, {40, 1, 40});
        Box("wall", {2.5f, 1, 0}, {1, 4, 40});
        GameObject& p = GameObject::Create("player");
        cc = &p.AddComponent<CharacterController>();
        Frame();  // sizes set after adding apply at the next step
    }
    BoxCollider& Box(const char* name, Vector3 at, Vector3 size) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(at);
        auto& b = g.AddComponent<BoxCollider>();
        b.size = size;
        return b;
    }
    Vector3 At() const { return cc->transform().position(); }

    CharacterController* cc = nullptr;
};
}  // namespace

TEST_F(Controller, AMoveIntoAWallStopsAtItAndSlidesAlongIt) {
    CollisionFlags flags = cc->Move({3, 0, 3});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_NEAR(At().x, 2 - cc->radius, 0.02f);  // the capsule touches the wall's face
    EXPECT_NEAR(At().z, 3, 0.02f);               // and the motion along the wall goes on
    EXPECT_NEAR(At().y, 0, 0.02f);
    cc->Move({1, 0, 0});
    EXPECT_NEAR(At().x, 2 - cc->radius, 0.02f);
}

TEST_F(Controller, GroundedOnAFloorNotInTheAir) {
    struct Case { const char* what; Vector3 start; Vector3 motion; bool grounded; float endY; };
    for (Case c : {Case{"falling onto the floor", {0, 1, 0}, {0, -2, 0}, true, 0},
                   Case{"walking on the floor", {0, 0, 0}, {0.5f, -0.1f, 0}, true, 0},
                   Case{"high in the air", {0, 5, 0}, {0, -0.1f, 0}, false, 4.9f},
                   Case{"jumping off", {0, 0, 0}, {0, 0.5f, 0}, false, 0.5f}}) {
        cc->transform().SetPosition(c.start);  // a teleport takes effect at once for Move
        cc->Move(c.motion);
        EXPECT_EQ(cc->isGrounded(), c.grounded) << c.what;
        EXPECT_NEAR(At().y, c.endY, 0.02f) << c.what;
    }
}

TEST_F(Controller, ClimbsALowLedgeButNotAHighOne) {
    Box("ledge", {-2, 0.1f, 0}, {2, 0.2f, 2});   // top at 0.2: within the step offset
    Box("crate", {0, 0.5f, -3}, {2, 1, 2});      // top at 1: too high
    Frame();                                     // sizes set after adding apply at the next step
    cc->Move({0, -0.1f, 0});
    cc->Move({-1.6f, -0.1f, 0});
    EXPECT_NEAR(At().y, 0.2f, 0.03f);
    cc->transform().SetPosition({0, 0, 0});
    cc->Move({0, -0.1f, -1.6f});
    EXPECT_NEAR(At().y, 0, 0.02f);
    EXPECT_NEAR(At().z, -2 + cc->radius, 0.02f);
}

TEST_F(Controller, VelocityIsTheLastMoveOverTheFrameTime) {
    Frame();  // deltaTime is now 1/64
    cc->Move({0.25f, 0, 0});
    EXPECT_NEAR(cc->velocity().x, 16, 0.01f);
}

TEST_F(Controller, WalkingIntoATriggerEntersIt) {
    GameObject& zone = GameObject::Create("zone");
    zone.transform().SetPosition({-3, 1, 0});
    auto& box = zone.AddComponent<BoxCollider>();
    box.isTrigger = true;
    zone.AddComponent<ContactListener>();
    Frame();
    TakeHeard();
    cc->Move({-3, 0, 0});
    EXPECT_NEAR(At().x, -3, 0.02f);  // triggers don't stop it
    Frame();
    EXPECT_EQ(TakeHeard(), std::vector<std::string>{"zone:Enter:player"});
}

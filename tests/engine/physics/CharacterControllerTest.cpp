#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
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

TEST_F(Controller, ItsOwnCollidersAndLimbsNeverBlockIt) {
    cc->gameObject().AddComponent<BoxCollider>().size = {1, 2, 1};  // the body collider
    GameObject& limb = GameObject::Create("arm", &cc->transform());
    limb.transform().SetLocalPosition({-1.0f, 1.2f, 0});  // an arm held out ahead
    limb.AddComponent<BoxCollider>().size = {0.8f, 0.2f, 0.2f};
    Frame();
    cc->Move({-1, 0, 0});
    EXPECT_NEAR(At().x, -1, 1e-3f);
}

TEST_F(Controller, ItsRagdollLimbsFallThroughItsCapsule) {
    GameObject& limb = GameObject::Create("hand", &cc->transform());
    limb.transform().SetLocalPosition({0.2f, 1.5f, 0});
    limb.AddComponent<SphereCollider>().radius = 0.1f;
    limb.AddComponent<Rigidbody>();
    Frame(64);
    EXPECT_NEAR(limb.transform().position().x, 0.2f, 1e-3f);
    EXPECT_NEAR(limb.transform().position().y, 0.1f, 0.02f);  // resting on the floor
}

TEST_F(Controller, WalksUpSlopesWithinTheLimitOnly) {
    struct Case { float degrees; bool climbs; };
    for (Case c : {Case{30, true}, Case{60, false}}) {
        // A slab tilted about z, rising towards -x from the floor at x = -1.
        GameObject& ramp = GameObject::Create("ramp");
        ramp.transform().SetEulerAngles({0, 0, -c.degrees});
        float rad = c.degrees * Mathf::Deg2Rad;
        float cs = std::cos(rad), sn = std::sin(rad);
        ramp.transform().SetPosition({-1 - 5 * cs - 0.5f * sn, 5 * sn - 0.5f * cs - 0.02f, 0});
        ramp.AddComponent<BoxCollider>().size = {10, 1, 4};
        Frame();
        cc->transform().SetPosition({0, 0, 0});
        cc->Move({0, -0.1f, 0});
        for (int i = 0; i < 32; ++i) cc->Move({-0.1f, -0.1f, 0});
        EXPECT_EQ(At().y > 0.5f, c.climbs) << c.degrees << " degrees, ended at y " << At().y;
        Destroy(ramp);
        Frame();
    }
}

TEST_F(Controller, WalkingOffALedgeFallsToTheFloorBelow) {
    // A ledge whose top is at y = 2 and whose edge is at x = -1; the capsule walks off towards -x,
    // moved each frame as the third-person controller does: held down on ground, gravity in the air.
    struct Case { const char* what; int walkFrames; float speed; };
    for (Case c : {Case{"walking on at speed", 1000, 2}, Case{"stopping with the axis just past the edge", 50, 2},
                   Case{"creeping over the edge", 1000, 0.5f}}) {
        GameObject& ledge = GameObject::Create("ledge");
        ledge.transform().SetPosition({-6, 1, 0});  // spans x from -11 to -1
        ledge.AddComponent<BoxCollider>().size = {10, 2, 10};
        Frame();
        cc->transform().SetPosition({-2.5f, 2, 0});
        cc->Move({0, -0.1f, 0});
        ASSERT_TRUE(cc->isGrounded()) << c.what;
        float vy = -2;
        bool groundedOverEdge = false;
        for (int i = 0; i < 256; ++i) {
            float dt = static_cast<float>(kFrame);
            vy = cc->isGrounded() ? -2.0f : std::max(vy - 15 * dt, -53.0f);
            float dx = i < c.walkFrames ? c.speed * dt : 0.0f;
            cc->Move({dx, vy * dt, 0});
            // Axis past the edge and the feet clear of the floor's skin: nothing walkable holds it up.
            if (At().x > -1 + 0.01f && At().y > 0.1f && cc->isGrounded()) groundedOverEdge = true;
        }
        EXPECT_FALSE(groundedOverEdge) << c.what;
        EXPECT_NEAR(At().y, 0, 0.02f) << c.what << ", ended at " << At().x << ", " << At().y;
        EXPECT_TRUE(cc->isGrounded()) << c.what;
        EXPECT_GT(At().x, -1 + cc->radius - 0.05f) << c.what;  // clear of the ledge's face
        Destroy(ledge);
        Frame();
    }
}

TEST_F(Controller, AnIdleMoveRepeatedFromTheSamePlaceSeesAnyChangeUnderIt) {
    // A standing player moved down a little every frame, on a block of its own; then the block
    // changes (synced by a step where that needs one), and the very next such move falls.
    struct Case { const char* what; void (*change)(BoxCollider& block); bool step; };
    for (Case c : {Case{"nothing changes", nullptr, false},
                   Case{"turned into a trigger", [](BoxCollider& b) { b.isTrigger = true; }, false},
                   Case{"switched off", [](BoxCollider& b) { b.SetEnabled(false); }, false},
                   Case{"lowered", [](BoxCollider& b) { b.transform().SetPosition({0, 2.5f, 0}); }, true},
                   Case{"made thinner", [](BoxCollider& b) { b.size = {2, 0.5f, 2}; }, true}}) {
        BoxCollider& block = Box("block", {0, 3.5f, 0}, {2, 1, 2});  // its top at y = 4
        Frame();
        cc->transform().SetPosition({0, 4, 0});
        for (int i = 0; i < 3; ++i) cc->Move({0, -0.05f, 0});
        ASSERT_TRUE(cc->isGrounded()) << c.what;
        Vector3 standing = At();
        if (c.change) c.change(block);
        if (c.step) Frame();
        cc->Move({0, -0.05f, 0});
        EXPECT_EQ(cc->isGrounded(), !c.change) << c.what;
        EXPECT_NEAR(At().y, standing.y - (c.change ? 0.05f : 0), 1e-4f) << c.what;
        Destroy(block.gameObject());
        Frame();
    }
}

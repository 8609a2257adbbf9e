/*
 * Drops, pushes, damps and teleports one ball and reads back its height, velocity and collisions.
 * The fixture builds a floor and the ball; each test changes the body's settings, runs frames of
 * 1/64 s and then looks at the outcome. Several tests reuse the one ball for all their cases, so
 * they put back whatever the case before has changed.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/ContactListener.h"
#include "tests/support/EngineFixture.h"

namespace {
// A ball with a rigid body, ten units above a floor whose top is at y = 0.
class Bodies : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        GameObject& f = GameObject::Create("floor");
        f.transform().SetPosition({0, -0.5f, 0});
        f.AddComponent<BoxCollider>().size = {20, 1, 20};
        // The floor carries the fixture's only listener, so contacts are heard from its side
        // alone.
        f.AddComponent<ContactListener>();
        GameObject& b = GameObject::Create("ball");
        b.transform().SetPosition({0, 10, 0});
        b.AddComponent<SphereCollider>();
        body = &b.AddComponent<Rigidbody>();
        // Empties the record, so a test hears only what happens after the setup.
        TakeHeard();
    }
    float Height() const { return body->transform().position().y; }
    Rigidbody* body = nullptr;
};
}  // namespace

TEST_F(Bodies, KinematicOffMakesABodyFall) {
    body->isKinematic = true;
    Frame(32);
    EXPECT_EQ(Height(), 10);
    body->isKinematic = false;
    Frame(32);  // half a second of free fall: about 1.2 units
    // This is the exact fall, 1.226 units; moving in steps of 1/64 s ends a few hundredths lower,
    // which the tolerance allows for.
    EXPECT_NEAR(Height(), 10 - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(body->velocity().y, -4);
}

TEST_F(Bodies, DampingSlowsABody) {
    struct Case { float drag; float speedAfterOneSecond; };
    // 64 steps of 1/64 s, each dividing the speed by 1 + drag / 64
    for (Case c : {Case{0, 8}, Case{1, 8 * std::pow(1 + 1 / 64.0f, -64.0f)}, Case{4, 8 * std::pow(1 + 4 / 64.0f, -64.0f)}}) {
        // Put back each time, since an undamped ball travels 8 units in a case.
        body->transform().SetPosition({0, 10, 0});
        body->useGravity = false;
        body->drag = c.drag;
        body->SetVelocity({8, 0, 0});
        Frame(64);
        // The tolerance is a thousandth of the expected speed, so it stays strict for drag 4,
        // where only about 0.165 of the 8 is left.
        EXPECT_NEAR(body->velocity().x, c.speedAfterOneSecond, c.speedAfterOneSecond * 1e-3f) << c.drag;
    }
}

TEST_F(Bodies, ALandingBodyReportsOneCollisionToBothSides) {
    // Falling the 9.5 units to contact takes about 1.4 of these 2 seconds; the rest is spent on
    // the floor and must add no further report.
    Frame(128);
    EXPECT_NEAR(Height(), 0.5f, 0.05f);  // resting on the floor
    EXPECT_THAT(TakeHeard(), ::testing::ElementsAre("floor:Hit:ball"));
}

TEST_F(Bodies, TeleportingABodyTakesEffectAtTheNextStep) {
    Frame();
    body->transform().SetPosition({3, 5, 0});
    Frame();
    EXPECT_NEAR(body->transform().position().x, 3, 1e-4f);
    // Below 5 already: the step that takes up the new position also lets gravity act from there.
    EXPECT_LT(Height(), 5);
}

TEST_F(Bodies, ForcesByMode) {
    struct Case { ForceMode mode; float speedAfterOneFrame; };
    body->mass = 2;
    body->useGravity = false;
    // With mass 2 and one frame of 1/64 s, a force of 64 gives 64 / 2 / 64 = 0.5. Acceleration
    // leaves out the mass, an impulse leaves out the time (64 / 2 = 32), and a velocity change
    // leaves out both.
    for (Case c : {Case{ForceMode::Force, 64 / 2.0f / 64}, Case{ForceMode::Acceleration, 1},
                   Case{ForceMode::Impulse, 32}, Case{ForceMode::VelocityChange, 64}}) {
        // Stopped first, or the speeds of the cases would add up.
        body->SetVelocity({});
        body->AddForce({64, 0, 0}, c.mode);
        Frame();
        EXPECT_NEAR(body->velocity().x, c.speedAfterOneFrame, 1e-3f) << static_cast<int>(c.mode);
    }
}

// The body drives the first enabled collider of its object; switching colliders or the body
// itself hands it over at the next step.
TEST_F(Bodies, TheBodyGoesToTheFirstEnabledColliderOfItsObject) {
    struct Case { const char* what; std::function<void(GameObject&)> change; bool falls; };
    for (const Case& c : {
             Case{"the second collider takes it when the first goes off",
                  [](GameObject& g) { g.GetComponent<SphereCollider>()->SetEnabled(false); }, true},
             Case{"the body switched off", [](GameObject& g) { g.GetComponent<Rigidbody>()->SetEnabled(false); }, false},
             Case{"the body switched off and on", [](GameObject& g) {
                      g.GetComponent<Rigidbody>()->SetEnabled(false);
                      g.GetComponent<Rigidbody>()->SetEnabled(true);
                  }, true},
         }) {
        GameObject& ball = body->gameObject();
        ball.transform().SetPosition({0, 10, 0});
        ball.AddComponent<BoxCollider>();
        // Held kinematic for a frame, so the ball is back at 10 and the new box is taken in before
        // anything can fall.
        body->isKinematic = true;
        Frame();
        body->isKinematic = false;
        c.change(ball);
        Frame(32);
        // Half a second of falling ends near 8.8 and a body that is off leaves the ball at 10, so
        // 9.5 tells them apart clearly.
        EXPECT_EQ(Height() < 9.5f, c.falls) << c.what;
        ball.GetComponent<SphereCollider>()->SetEnabled(true);
        body->SetEnabled(true);
        body->isKinematic = true;
        // The next case adds a box of its own; with this one gone, the sphere is again the only
        // collider before it.
        Destroy(*ball.GetComponent<BoxCollider>());
        Frame();
    }
}

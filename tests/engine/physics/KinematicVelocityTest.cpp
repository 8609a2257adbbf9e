#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace {
// A walker with kinematic limbs, moved by its transform.
class KinematicVelocity : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        walker = &GameObject::Create("walker").transform();
        for (Vector3 at : {Vector3{0, 0.9f, 0}, Vector3{0, 1.4f, 0}, Vector3{0.3f, 1.2f, 0.1f}}) {
            GameObject& limb = GameObject::Create("limb");
            limb.transform().SetParent(walker, false);
            limb.transform().SetLocalPosition(at);
            limb.AddComponent<Rigidbody>().isKinematic = true;
            limbs.push_back(&limb.AddComponent<BoxCollider>());
        }
    }
    btRigidBody& BodyOf(const Collider& c) const {
        for (const auto& b : detail::PhysicsWorld::Current()->Bodies())
            if (b->collider == &c) return *b->body;
        throw std::logic_error("no body");
    }
    Transform* walker = nullptr;
    std::vector<Collider*> limbs;
};
}  // namespace

// Bullet's solver carries bodies on kinematic ones by their velocities: each limb gets the
// very velocities Bullet works out itself from its last two poses, whether it walks straight
// on, turns, turns again by the same angle from elsewhere, or a limb turns on its own.
TEST_F(KinematicVelocity, LimbsGetTheVelocitiesBulletWorksOut) {
    Frame();
    btSphereShape shape(0.1f);
    std::vector<std::unique_ptr<btRigidBody>> reference;
    for (const Collider* c : limbs) {
        reference.push_back(std::make_unique<btRigidBody>(0, nullptr, &shape));
        reference.back()->setWorldTransform(BodyOf(*c).getWorldTransform());
        reference.back()->setInterpolationWorldTransform(BodyOf(*c).getWorldTransform());
    }
    struct Move {
        Vector3 step;
        float yaw;
        float limbYaw;  // the last limb's own
    };
    const Move moves[] = {
        {{0, 0, 0.03f}, 0, 0},       {{0, 0, 0.03f}, 0, 0},  {{0.01f, 0, 0.02f}, 20, 0}, {{0.02f, 0, 0.01f}, 20, 0},
        {{0.03f, 0, 0}, 0, 0},       {{0.03f, 0, 0}, 0, 30}, {{0.03f, 0, 0}, 0, 0},      {{0.03f, 0, 0}, 0, 0},
        {{0.02f, 0, 0.01f}, -20, 0},
    };
    for (size_t frame = 0; frame < std::size(moves); ++frame) {
        walker->Translate(moves[frame].step, true);
        walker->Rotate({0, moves[frame].yaw, 0});
        limbs.back()->transform().Rotate({0, moves[frame].limbYaw, 0});
        Frame();
        for (size_t i = 0; i < limbs.size(); ++i) {
            const btRigidBody& real = BodyOf(*limbs[i]);
            btRigidBody& expected = *reference[i];
            expected.setWorldTransform(real.getWorldTransform());
            expected.saveKinematicState(static_cast<btScalar>(kFrame));
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(real.getLinearVelocity()[axis], expected.getLinearVelocity()[axis]) << frame << " limb " << i;
                EXPECT_EQ(real.getAngularVelocity()[axis], expected.getAngularVelocity()[axis]) << frame << " limb " << i;
            }
        }
    }
}

// A lift creeping along for longer than Bullet lets a slow body stay awake, then stopping:
// what rests on it is carried by its velocity, so once it stands that must be nothing.
TEST_F(KinematicVelocity, ASlowLiftThatStopsHasNoVelocityLeft) {
    Frame();
    const int creep = static_cast<int>(3 / kFrame);  // past Bullet's two seconds, under its sleeping speed
    for (int frame = 0; frame < creep; ++frame) {
        walker->Translate({0.3f * static_cast<float>(kFrame), 0, 0}, true);
        Frame();
    }
    ASSERT_GT(BodyOf(*limbs[0]).getLinearVelocity().length(), 0.2f);
    for (int frame = 0; frame < 3; ++frame) Frame();
    for (const Collider* c : limbs) {
        EXPECT_EQ(BodyOf(*c).getLinearVelocity().length(), 0);
        EXPECT_EQ(BodyOf(*c).getAngularVelocity().length(), 0);
    }
}

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BulletWorld.h"

namespace {
// One Bullet world as ours steps it and one as Bullet steps it, given the very same bodies.
struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
};

struct Twin {
    std::unique_ptr<detail::ColliderBody> ours = std::make_unique<detail::ColliderBody>();
    std::unique_ptr<btRigidBody> theirs;
};

std::array<uint32_t, 3> Bits(const btVector3& v) {
    return {std::bit_cast<uint32_t>(v.x()), std::bit_cast<uint32_t>(v.y()), std::bit_cast<uint32_t>(v.z())};
}

void ExpectSame(const btRigidBody& a, const btRigidBody& b, const std::string& what) {
    EXPECT_EQ(a.getActivationState(), b.getActivationState()) << what;
    EXPECT_EQ(std::bit_cast<uint32_t>(a.getDeactivationTime()), std::bit_cast<uint32_t>(b.getDeactivationTime())) << what;
    EXPECT_EQ(a.getIslandTag(), b.getIslandTag()) << what;
    EXPECT_EQ(a.getCompanionId(), b.getCompanionId()) << what;
    EXPECT_EQ(a.getHitFraction(), b.getHitFraction()) << what;
    EXPECT_EQ(Bits(a.getLinearVelocity()), Bits(b.getLinearVelocity())) << what;
    EXPECT_EQ(Bits(a.getAngularVelocity()), Bits(b.getAngularVelocity())) << what;
    EXPECT_EQ(Bits(a.getInterpolationLinearVelocity()), Bits(b.getInterpolationLinearVelocity())) << what;
    EXPECT_EQ(Bits(a.getInterpolationAngularVelocity()), Bits(b.getInterpolationAngularVelocity())) << what;
    EXPECT_EQ(Bits(a.getWorldTransform().getOrigin()), Bits(b.getWorldTransform().getOrigin())) << what;
    EXPECT_EQ(Bits(a.getInterpolationWorldTransform().getOrigin()), Bits(b.getInterpolationWorldTransform().getOrigin()))
        << what;
    EXPECT_EQ(Bits(a.getTotalForce()), Bits(b.getTotalForce())) << what;
}

class BulletWorldTwins : public ::testing::Test {
protected:
    // A body in both worlds: kinematic ones also on our world's awake list, which holds them all.
    Twin& Add(btScalar mass, btVector3 at, bool kinematic) {
        Twin& t = twins.emplace_back();
        for (int side = 0; side < 2; ++side) {
            btVector3 inertia(0, 0, 0);
            if (mass > 0) box.calculateLocalInertia(mass, inertia);
            auto body = std::make_unique<btRigidBody>(mass, nullptr, mass > 0 || kinematic ? &box : &ground, inertia);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            body->setInterpolationWorldTransform(body->getWorldTransform());
            if (kinematic)  // flagged as our world flags them (Rebuild): kinematic, not static
                body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
            if (kinematic && side == 1) body->setSleepingThresholds(0, 0);  // ours never sleeps one for creeping
            (side == 0 ? static_cast<btDiscreteDynamicsWorld&>(ours) : theirs)
                .addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            (side == 0 ? t.ours->body : t.theirs) = std::move(body);
        }
        if (kinematic) awake.push_back(t.ours.get());
        return t;
    }
    void Remove(Twin& t) {
        ours.removeRigidBody(t.ours->body.get());
        theirs.removeRigidBody(t.theirs.get());
    }
    void Step() {
        ours.stepSimulation(kStep, 0, kStep);
        theirs.stepSimulation(kStep, 0, kStep);
    }
    void TearDown() override {
        for (Twin& t : twins) {
            ours.removeRigidBody(t.ours->body.get());
            theirs.removeRigidBody(t.theirs.get());
        }
    }

    static constexpr btScalar kStep = 1.0f / 64;
    btBoxShape box{{0.2f, 0.2f, 0.2f}};
    btBoxShape ground{{5, 0.5f, 5}};
    std::vector<Twin> twins;  // before the worlds, which go first
    std::vector<detail::ColliderBody*> awake;
    World oursParts, theirsParts;
    detail::PhysicsWorld::BulletWorld ours{&oursParts.dispatcher, &oursParts.broadphase, &oursParts.solver,
                                           &oursParts.config, awake};
    btDiscreteDynamicsWorld theirs{&theirsParts.dispatcher, &theirsParts.broadphase, &theirsParts.solver,
                                   &theirsParts.config};
};
}  // namespace

// Our world's step visits only the bodies it can change, yet leaves every body as Bullet's
// own step does, but for putting a creeping kinematic limb to sleep: creeping, walking, turning
// fast or slowly (alone or with a rotation shared), standing; a box landing and sleeping;
// bodies coming, going and turning from kinematic to under physics.
TEST_F(BulletWorldTwins, AStepLeavesEveryBodyAsBulletsOwnStep) {
    struct Motion {
        const char* name;
        btVector3 perStep;
        btScalar yawPerStep;  // degrees
        bool woken;           // as our world wakes what moved
    };
    const Motion motions[] = {
        {"creeps", {0.004f, 0, 0}, 0, false},     {"creeps, woken", {0.004f, 0, 0.001f}, 0, true},
        {"walks", {0.05f, 0, 0}, 0, true},        {"turns", {0.01f, 0, 0}, 3, true},
        {"turns alike", {0.01f, 0, 0}, 3, true},  {"turns slowly", {0, 0, 0}, 0.5f, true},
        {"stands", {0, 0, 0}, 0, false},
    };
    for (size_t i = 0; i < std::size(motions); ++i) Add(0, {0, 0, static_cast<btScalar>(i) * 2}, true);  // a lane each
    Add(0, {100, -0.5f, 0}, false);            // a floor
    const size_t kMoving = std::size(motions), kLanding = kMoving + 1;
    Add(1, {100, 1, 0}, false);  // lands, rests and sleeps
    for (int step = 0; step < 400; ++step) {
        if (step == 250) Remove(twins[kLanding]);   // nothing under physics left
        if (step == 260) Add(0, {50, 0, 0}, true);  // a limb comes
        if (step == 300) {                          // a walker falls
            for (int side = 0; side < 2; ++side) {
                btRigidBody& r = side == 0 ? *twins[2].ours->body : *twins[2].theirs;
                btDiscreteDynamicsWorld& w = side == 0 ? static_cast<btDiscreteDynamicsWorld&>(ours) : theirs;
                w.removeRigidBody(&r);
                r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
                btVector3 inertia;
                box.calculateLocalInertia(1, inertia);
                r.setMassProps(1, inertia);
                const btRigidBody& own = *twins[2].ours->body;  // under physics, Bullet's sleep again
                r.setSleepingThresholds(own.getLinearSleepingThreshold(), own.getAngularSleepingThreshold());
                w.addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            }
        }
        if (step == 320) Add(1, {0, 5, 40}, false);  // a box comes, falling
        for (size_t i = 0; i < kMoving && step < 220; ++i) {  // all stand from step 220
            const Motion& m = motions[i];
            for (btRigidBody* r : {twins[i].ours->body.get(), twins[i].theirs.get()}) {
                if (!r->isKinematicObject()) continue;
                btTransform t = r->getWorldTransform();
                t.setOrigin(t.getOrigin() + m.perStep);
                t.setRotation(t.getRotation() * btQuaternion(btVector3(0, 1, 0), m.yawPerStep * SIMD_RADS_PER_DEG));
                r->setWorldTransform(t);
                if (m.woken) r->forceActivationState(ACTIVE_TAG);
            }
        }
        Step();
        for (size_t i = 0; i < twins.size(); ++i)
            if (twins[i].ours->body->getBroadphaseHandle())
                ExpectSame(*twins[i].ours->body, *twins[i].theirs,
                           "step " + std::to_string(step) + ", body " + std::to_string(i) + " " +
                               (i < kMoving ? motions[i].name : ""));
        if (HasFailure()) break;
    }
    EXPECT_EQ(twins[kLanding].theirs->getActivationState(), ISLAND_SLEEPING);
    EXPECT_EQ(twins[0].ours->body->getActivationState(), ACTIVE_TAG);  // creeping for 220 steps
}

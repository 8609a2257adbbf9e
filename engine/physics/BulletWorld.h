#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace detail {

// Bullet's world as ours steps it. Bullet's own per-body steps walk every body that isn't
// static, and nearly all of ours are kinematic limbs whose sleep our world sets itself (Wake,
// SleepStill): here each step visits only the bodies it can change, the bodies under physics
// and the awake kinematic ones, leaving every body as Bullet's walk would. The boxes of still
// colliders are ours to move (PlaceBox).
class PhysicsWorld::BulletWorld : public btDiscreteDynamicsWorld {
public:
    // `awake`: the world's awake colliders, which hold every kinematic body not asleep.
    BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config, const std::vector<ColliderBody*>& awake);

    // Always one step of `timeStep`, as Integrate asks.
    int stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) override;
    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void removeRigidBody(btRigidBody* r) override;
    void updateAabbs() override;
    // No body has a motion state: Integrate reads the poses back itself.
    void synchronizeMotionStates() override {}
    void applyGravity() override;
    void clearForces() override;
    void solveConstraints(btContactSolverInfo& info) override;

protected:
    void saveKinematicState(btScalar step) override;
    void predictUnconstraintMotion(btScalar step) override;
    void createPredictiveContacts(btScalar step) override;
    void calculateSimulationIslands() override;
    void integrateTransforms(btScalar step) override;
    void updateActivationState(btScalar step) override;

private:
    void Settle(btRigidBody& r, btScalar step);
    // The bodies under physics, in Bullet's order of its bodies that aren't static and in
    // its order of all objects; made again after a body comes or goes.
    std::vector<btRigidBody*> moving_, movingInWorld_;
    bool changed_ = true;
    // A body came or went since the islands were last worked out or set as Bullet sets them.
    bool islandsChanged_ = true;
    bool islandsSkipped_ = false;  // this step: nothing to join or solve
    const std::vector<ColliderBody*>& awake_;
    // The last angular velocity Bullet worked out, with what it came from.
    struct Spin {
        btMatrix3x3 from, to;
        btScalar step = 0;
        btVector3 spin{0, 0, 0};
    } last_;
};

}  // namespace detail

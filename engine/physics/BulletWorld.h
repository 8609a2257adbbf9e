#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace detail {

// Bullet's world, but the boxes of still colliders are ours to move (PlaceBox).
class PhysicsWorld::BulletWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    // No body has a motion state: Integrate reads the poses back itself.
    void synchronizeMotionStates() override {}
    void saveKinematicState(btScalar step) override;

private:
    void Save(btRigidBody& r, btScalar step);
    // The last angular velocity Bullet worked out, with what it came from.
    struct Spin {
        btMatrix3x3 from, to;
        btScalar step = 0;
        btVector3 spin{0, 0, 0};
    } last_;
};

}  // namespace detail

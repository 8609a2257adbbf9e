#include "engine/physics/BulletWorld.h"

#include <cstring>

namespace detail {
namespace {
bool SameBits(const btMatrix3x3& x, const btMatrix3x3& y) {
    constexpr size_t kRow = 3 * sizeof(btScalar);  // a row's fourth float is padding
    return std::memcmp(&x[0][0], &y[0][0], kRow) == 0 && std::memcmp(&x[1][0], &y[1][0], kRow) == 0 &&
           std::memcmp(&x[2][0], &y[2][0], kRow) == 0;
}
}  // namespace

void PhysicsWorld::BulletWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        const ColliderBody* b = BodyOf(o);
        if ((!b || b->dynamic) && o->isActive()) updateSingleAabb(o);
    }
}

// Each awake kinematic body takes the velocity of its move since the last step, as Bullet
// works it out (its solver lets a lift carry what stands on it). Its angular part comes
// from the two rotations alone, and that is the dear part: a walking guard's limbs keep
// their rotation from step to step and share the guard's, so most reuse one worked out
// before for the same two rotations and step, their own or the body's before them.
// Every kinematic body is flagged so before it is added (Rebuild), so the bodies that
// aren't static hold them all.
void PhysicsWorld::BulletWorld::saveKinematicState(btScalar step) {
    if (step == 0) return;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& r = *m_nonStaticRigidBodies[i];
        if (r.getActivationState() != ISLAND_SLEEPING && r.isKinematicObject()) Save(r, step);
    }
}

void PhysicsWorld::BulletWorld::Save(btRigidBody& r, btScalar step) {
    ColliderBody* b = BodyOf(&r);
    const btTransform& from = r.getInterpolationWorldTransform();
    const btTransform& to = r.getWorldTransform();
    bool turned = !SameBits(from.getBasis(), to.getBasis());
    const btVector3* spin = nullptr;
    if (b && !turned && b->spinStep == step)
        spin = &b->spin;
    else if (last_.step == step && SameBits(last_.from, from.getBasis()) && SameBits(last_.to, to.getBasis()))
        spin = &last_.spin;
    if (spin) {
        btVector3 linear = (to.getOrigin() - from.getOrigin()) / step;
        r.setLinearVelocity(linear);
        r.setAngularVelocity(*spin);
        r.setInterpolationLinearVelocity(linear);
        r.setInterpolationAngularVelocity(*spin);
        r.setInterpolationWorldTransform(to);
    } else {
        last_.from = from.getBasis();
        last_.to = to.getBasis();
        r.saveKinematicState(step);
        last_.spin = r.getAngularVelocity();
        last_.step = step;
    }
    if (b) {
        b->spin = r.getAngularVelocity();
        b->spinStep = turned ? 0 : step;
    }
}

}  // namespace detail

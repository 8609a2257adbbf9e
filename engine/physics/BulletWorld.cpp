#include "engine/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cstring>

namespace detail {
namespace {
[[gnu::always_inline]] inline bool SameBasis(const btMatrix3x3& x, const btMatrix3x3& y) {
    constexpr size_t kRow = 3 * sizeof(btScalar);  // a row's fourth float is padding
    return std::memcmp(&x[0][0], &y[0][0], kRow) == 0 && std::memcmp(&x[1][0], &y[1][0], kRow) == 0 &&
           std::memcmp(&x[2][0], &y[2][0], kRow) == 0;
}

// Whether Bullet puts still bodies to sleep at all; when it doesn't, its steps wake every
// body at each step, so they walk all bodies as Bullet does.
bool Sleeps() { return !gDisableDeactivation && gDeactivationTime != 0; }

}  // namespace

PhysicsWorld::BulletWorld::BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver, btCollisionConfiguration* config,
                                       const std::vector<ColliderBody*>& awake)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), awake_(awake) {}

// One step of the time given, as Integrate cuts a frame into steps: each step saves the
// kinematic bodies' motion once and ends with their sleep.
int PhysicsWorld::BulletWorld::stepSimulation(btScalar timeStep, int, btScalar) {
    if (changed_) {
        changed_ = false;
        moving_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject()) moving_.push_back(m_nonStaticRigidBodies[i]);
        movingInWorld_ = moving_;
        std::sort(movingInWorld_.begin(), movingInWorld_.end(), [](const btRigidBody* a, const btRigidBody* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
    }
    return btDiscreteDynamicsWorld::stepSimulation(timeStep, 0, timeStep);
}

// Bodies are only ever added and taken out whole: a change of kind (static, kinematic, under
// physics) takes the body out and adds it again (Rebuild).
void PhysicsWorld::BulletWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    changed_ = islandsChanged_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
}

void PhysicsWorld::BulletWorld::removeCollisionObject(btCollisionObject* o) {
    changed_ = islandsChanged_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void PhysicsWorld::BulletWorld::removeRigidBody(btRigidBody* r) {
    changed_ = islandsChanged_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(r);
}

// Still colliders' boxes are placed by PlaceBox; the bodies under physics in the order of
// Bullet's own walk, so pairs reach its pair cache as they would.
void PhysicsWorld::BulletWorld::updateAabbs() {
    for (btRigidBody* r : movingInWorld_)
        if (r->isActive()) updateSingleAabb(r);
}

// Each awake kinematic body takes the velocity of its move since the last step, as Bullet
// works it out (its solver lets a lift carry what stands on it). Its angular part comes
// from the two rotations alone, and that is the dear part: a walking guard's limbs keep
// their rotation from step to step and share the guard's, so most reuse one worked out
// before for the same two rotations and step, their own or the body's before them.
// Bullet does not put one to sleep for creeping slowly: our world sleeps it (SleepStill) after
// a step in which it stood, so the velocity it sleeps with is nothing. Put to sleep in the
// step of its last move, a stopped lift would keep carrying what stands on it.
void PhysicsWorld::BulletWorld::saveKinematicState(btScalar step) {
    if (!Sleeps()) return btDiscreteDynamicsWorld::saveKinematicState(step);
    if (step == 0) return;
    const btScalar perStep = btScalar(1.0) / step;  // how Bullet divides a vector by the step
    for (ColliderBody* b : awake_) {
        btRigidBody& r = *b->body;
        const int state = r.getActivationState();
        if (!r.isKinematicObject() || state == ISLAND_SLEEPING) continue;
        const btTransform& from = r.getInterpolationWorldTransform();
        const btTransform& to = r.getWorldTransform();
        bool turned = !SameBasis(from.getBasis(), to.getBasis());
        const btVector3* spin = nullptr;
        if (!turned && b->spinStep == step) {
            spin = &b->spin;
        } else {
            if (last_.step != step || !SameBasis(last_.from, from.getBasis()) || !SameBasis(last_.to, to.getBasis())) {
                btVector3 moved;  // worked out below for every body
                btTransformUtil::calculateVelocity(from, to, step, moved, last_.spin);
                last_.from = from.getBasis();
                last_.to = to.getBasis();
                last_.step = step;
            }
            spin = &last_.spin;
            b->spin = last_.spin;
            b->spinStep = turned ? 0 : step;
        }
        btVector3 linear = (to.getOrigin() - from.getOrigin()) * perStep;
        r.setLinearVelocity(linear);
        r.setAngularVelocity(*spin);
        r.setInterpolationLinearVelocity(linear);
        r.setInterpolationAngularVelocity(*spin);
        r.setInterpolationWorldTransform(to);
    }
}

// Gravity, damping, motion and its forces are for bodies under physics alone: Bullet passes
// over the kinematic ones (no force ever reaches them), and the hit fractions it sets back to
// one stay one, as no body sweeps ahead of its motion.
void PhysicsWorld::BulletWorld::applyGravity() {
    for (btRigidBody* r : moving_)
        if (r->isActive()) r->applyGravity();
}

void PhysicsWorld::BulletWorld::clearForces() {
    for (btRigidBody* r : moving_) r->clearForces();
}

void PhysicsWorld::BulletWorld::predictUnconstraintMotion(btScalar step) {
    for (btRigidBody* r : moving_) {
        r->applyDamping(step);
        r->predictIntegratedTransform(step, r->getInterpolationWorldTransform());
    }
}

void PhysicsWorld::BulletWorld::createPredictiveContacts(btScalar step) {
    releasePredictiveContacts();
    if (!moving_.empty()) createPredictiveContactsInternal(moving_.data(), static_cast<int>(moving_.size()), step);
}

void PhysicsWorld::BulletWorld::integrateTransforms(btScalar step) {
    if (m_applySpeculativeContactRestitution) return btDiscreteDynamicsWorld::integrateTransforms(step);
    if (!moving_.empty()) integrateTransformsInternal(moving_.data(), static_cast<int>(moving_.size()), step);
}

// With no body under physics, no joint and no contact there is nothing to join into islands
// or solve: every object would only be marked again as in no island, as it already is unless
// a body came or went since.
void PhysicsWorld::BulletWorld::calculateSimulationIslands() {
    islandsSkipped_ = moving_.empty() && m_constraints.size() == 0 && m_dispatcher1->getNumManifolds() == 0;
    if (!islandsSkipped_) {
        btDiscreteDynamicsWorld::calculateSimulationIslands();
    } else if (islandsChanged_) {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject& o = *m_collisionObjects[i];
            o.setIslandTag(-1);
            o.setCompanionId(-2);
            o.setHitFraction(1);
        }
    }
    islandsChanged_ = false;
}

void PhysicsWorld::BulletWorld::solveConstraints(btContactSolverInfo& info) {
    if (!islandsSkipped_) btDiscreteDynamicsWorld::solveConstraints(info);
}

// Bullet's sleep for one body.
void PhysicsWorld::BulletWorld::Settle(btRigidBody& r, btScalar step) {
    r.updateDeactivation(step);
    if (r.wantsSleeping()) {
        if (r.isStaticOrKinematicObject()) {
            r.setActivationState(ISLAND_SLEEPING);
        } else {
            if (r.getActivationState() == ACTIVE_TAG) r.setActivationState(WANTS_DEACTIVATION);
            if (r.getActivationState() == ISLAND_SLEEPING) {
                r.setAngularVelocity({0, 0, 0});
                r.setLinearVelocity({0, 0, 0});
            }
        }
    } else if (r.getActivationState() != DISABLE_DEACTIVATION) {
        r.setActivationState(ACTIVE_TAG);
    }
}

void PhysicsWorld::BulletWorld::updateActivationState(btScalar step) {
    if (!Sleeps()) return btDiscreteDynamicsWorld::updateActivationState(step);
    // Kinematic bodies sleep by our world's rule alone (saveKinematicState).
    for (btRigidBody* r : moving_) Settle(*r, step);
}

}  // namespace detail

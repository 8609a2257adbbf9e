#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/physics/TriggerPairs.h"

namespace {
// A box of half extents 0.6 x 0.5 x 0.4 at the origin: its core is 0.04 (its margin) smaller on
// every side, so its edges and corners are rounded by 0.04. Spheres and capsules have radius 0.2
// (capsules a core of 0.6 along their axis): they meet the box when their core comes within
// 0.24 of the box's core. Each case places one `off` beyond that reach: just within or just apart.
constexpr float kX = 0.56f, kY = 0.46f, kZ = 0.36f, kReach = 0.24f;
const float kEdge = kReach / std::sqrt(2.0f), kCorner = kReach / std::sqrt(3.0f);

struct Case {
    const char* what;
    std::function<btCollisionShape*()> make;
    std::function<btTransform(float off)> at;
};

btTransform At(btVector3 p, btQuaternion q = btQuaternion::getIdentity()) { return btTransform(q, p); }
btCollisionShape* Sphere() { return new btSphereShape(0.2f); }
btCollisionShape* Capsule() { return new btCapsuleShape(0.2f, 0.6f); }  // along y
const btQuaternion kLying(btVector3(0, 0, 1), SIMD_HALF_PI);            // a capsule along x
const btQuaternion kAlongZ(btVector3(1, 0, 0), SIMD_HALF_PI);
const btQuaternion kAcross(btVector3(0, 0, 1), SIMD_PI / 4);                       // along (-1, 1, 0)
const btQuaternion kSkew = btQuaternion(btVector3(0, 1, 0), SIMD_PI / 4) * kAlongZ;  // along (1, 0, 1)
}  // namespace

TEST(ShapesOverlap, SpheresAndCapsulesMeetABoxWithinItsMargin) {
    const Case cases[] = {
        {"sphere by a face", Sphere, [](float off) { return At({kX + kReach + off, 0.1f, 0}); }},
        {"sphere by an edge (a sharp one would meet it apart)", Sphere,
         [](float off) { return At({kX + off + kEdge, kY + off + kEdge, 0}); }},
        {"sphere by a corner", Sphere,
         [](float off) { return At({kX + off + kCorner, kY + off + kCorner, kZ + off + kCorner}); }},
        {"capsule standing by a face", Capsule, [](float off) { return At({kX + kReach + off, 0.5f, 0.1f}); }},
        {"capsule end cap on the top", Capsule, [](float off) { return At({0.3f, kY + 0.3f + kReach + off, 0}); }},
        {"capsule end cap by a corner", Capsule,
         [](float off) { return At({kX + off + kCorner, kY + 0.3f + off + kCorner, kZ + off + kCorner}); }},
        {"capsule lying along an edge", Capsule,
         [](float off) { return At({kX + off + kEdge, kY + off + kEdge, 0.3f}, kAlongZ); }},
        {"capsule slanting across an edge, nearest at its middle", Capsule,
         [](float off) { return At({kX + off + kEdge, kY + off + kEdge, 0.1f}, kAcross); }},
        {"capsule crossing over an edge", Capsule, [](float off) { return At({kX, kY + kReach + off, 0}, kSkew); }},
        {"long capsule over the top, both ends past the box", [] { return new btCapsuleShape(0.2f, 4); },
         [](float off) { return At({0.1f, kY + kReach + off, 0}, kLying); }},
    };
    btBoxShape box(btVector3(0.6f, 0.5f, 0.4f));
    ASSERT_FLOAT_EQ(box.getMargin(), 0.04f);
    // The same box moved and turned about y, and every case with it.
    const btTransform turned = At({3, 1, -2}, btQuaternion(btVector3(0, 1, 0), 0.7f));
    for (const Case& c : cases) {
        std::unique_ptr<btCollisionShape> round(c.make());
        for (float off : {-0.005f, 0.005f}) {
            for (const btTransform& place : {btTransform::getIdentity(), turned}) {
                btTransform roundAt = place * c.at(off);
                EXPECT_EQ(detail::ShapesOverlap(*round, roundAt, box, place), off < 0) << c.what << ", off " << off;
                EXPECT_EQ(detail::ShapesOverlap(box, place, *round, roundAt), off < 0) << c.what << ", box first";
            }
        }
    }
}

/*
 * Casts rays at boxes, spheres, capsules and mesh boxes and checks which collider is met, how far
 * off, and with what normal. The first fixture sets up two boxes in a row for masks, reach,
 * triggers and moving colliders; the second sets up nothing, and its tests start the engine
 * themselves. Colliders are added or changed first, then a frame runs, and only then are rays
 * cast.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"

namespace {
// Along +x from the origin: a box on layer 8 at x = 5 and a wall on layer 0 at x = 10.
class Rays : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        near = &Box("near", 5, 8);
        Box("far", 10, 0);
        Frame();
    }
    BoxCollider& Box(const char* name, float x, int layer) {
        GameObject& g = GameObject::Create(name);
        g.layer = layer;
        g.transform().SetPosition({x, 0, 0});
        return g.AddComponent<BoxCollider>();
    }
    BoxCollider* near = nullptr;
};
}  // namespace

TEST_F(Rays, HitTheNearestColliderOnTheMaskedLayers) {
    struct Case { const char* what; Vector3 origin; Vector3 direction; float reach; LayerMask mask; const char* hit; float distance; };
    // The unit boxes have their near faces at x = 4.5 and 9.5. A direction of length 2 still gives
    // a distance of 4.5, so distances are in world units and not in multiples of the direction.
    // From inside the near box at x = 5 the ray passes on to the far one, 9.5 - 5 = 4.5.
    for (Case c : {Case{"everything", {0, 0, 0}, {2, 0, 0}, Physics::Infinity, LayerMask::Everything(), "near", 4.5f},
                   Case{"mask without the near layer", {0, 0, 0}, {1, 0, 0}, 100, LayerMask::Of({0}), "far", 9.5f},
                   Case{"mask with the near layer only", {0, 0, 0}, {1, 0, 0}, 100, LayerMask::Of({8}), "near", 4.5f},
                   Case{"too short", {0, 0, 0}, {1, 0, 0}, 4, LayerMask::Everything(), nullptr, 0},
                   Case{"origin inside a collider", {5, 0, 0}, {1, 0, 0}, 100, LayerMask::Everything(), "far", 4.5f},
                   Case{"zero direction", {0, 0, 0}, {0, 0, 0}, 100, LayerMask::Everything(), nullptr, 0},
                   Case{"zero length", {0, 0, 0}, {1, 0, 0}, 0, LayerMask::Everything(), nullptr, 0}}) {
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.direction, hit, c.reach, c.mask);
        EXPECT_EQ(got, c.hit != nullptr) << c.what;
        // The overload without a hit result must agree with the one that fills it in.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.reach, c.mask), got) << c.what;
        // Without a hit there is no collider to read, and a mismatch has already been reported
        // above.
        if (!got || !c.hit) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.hit) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f) << c.what;
    }
}

// The broadphase learns of a still collider's moves now and then only: wherever it walks,
// a ray meets it right up to both of its ends.
// A masked ray looks at the colliders on its layers one by one; the broadphase's walk (all
// layers) is the reference, also for two met at the same distance, made in either order.
TEST_F(Rays, OnSomeLayersMeetWhatTheBroadphaseWalkMeetsAlsoTwoAtOneDistance) {
    for (bool flipped : {false, true}) {
        BoxCollider* twins[2];
        for (int i = 0; i < 2; ++i) {
            // The first box made lies at z = 0.2 and the second at -0.2, or the other way round
            // when flipped, so creation order and side are told apart.
            float side = (i == 0) != flipped ? 0.2f : -0.2f;
            twins[i] = &Box(i == 0 ? "twinA" : "twinB", 20, 3);
            // At y = 5 the twins are clear of the fixture's boxes, which a ray on all layers would
            // otherwise meet first.
            twins[i]->transform().SetPosition({20, 5, side});
        }
        Frame();
        // The twins span z from -0.3 to 0.7 and from -0.7 to 0.3, both with their faces at x =
        // 19.5. Rays at z = 0 and -0.1 meet both at distance 4.5 and have to break the tie; the
        // one at 0.4 meets a single box.
        for (Vector3 origin : {Vector3{15, 5, 0}, Vector3{15, 5, 0.4f}, Vector3{15, 5.3f, -0.1f}}) {
            RaycastHit walked, scanned;
            ASSERT_TRUE(Physics::Raycast(origin, {1, 0, 0}, walked, 100, LayerMask::Everything()));
            ASSERT_TRUE(Physics::Raycast(origin, {1, 0, 0}, scanned, 100, LayerMask::Of({3})));
            EXPECT_EQ(scanned.collider, walked.collider) << flipped;
            EXPECT_EQ(scanned.point, walked.point) << flipped;
            EXPECT_EQ(scanned.normal, walked.normal) << flipped;
        }
        // Both go before the next round, or four boxes would share the same place.
        for (BoxCollider* b : twins) Destroy(b->gameObject());
        Frame();
    }
}

TEST_F(Rays, MeetAWalkingColliderAtBothEnds) {
    struct Case { const char* what; Vector3 step; int turnAt; };
    // With 12 frames a turn at 12 never comes, while a turn at 6 brings the box back to where it
    // began. The box is not put back between cases; each walks on from where the last one ended.
    for (Case c : {Case{"east", {0.3f, 0, 0}, 12}, Case{"west", {-0.3f, 0, 0}, 12}, Case{"north", {0, 0, 0.3f}, 12},
                   Case{"east, then back", {0.3f, 0, 0}, 6}}) {
        for (int frame = 0; frame < 12; ++frame) {
            Vector3 step = frame >= c.turnAt ? -c.step : c.step;
            near->transform().Translate(step, true);
            Frame();
            Vector3 centre = near->transform().position();
            // The box reaches 0.5 from its centre, so 0.45 puts the ray 0.05 inside its leading
            // and trailing edges, where bounds lagging behind the walk would miss it.
            Vector3 along = step.normalized() * 0.45f;
            for (Vector3 end : {centre + along, centre - along}) {
                RaycastHit hit;
                bool got = Physics::Raycast(end + Vector3{0, 2, 0}, {0, -1, 0}, hit, 4, LayerMask::Everything());
                EXPECT_TRUE(got && hit.collider == near) << c.what << ", frame " << frame;
            }
        }
    }
}

TEST_F(Rays, SkipTriggers) {
    near->isTrigger = true;
    Frame();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
}

TEST_F(Rays, CheckSphereSeesSolidsOnTheMaskedLayersOnly) {
    near->isTrigger = true;
    Frame();
    struct Case { const char* what; Vector3 center; LayerMask mask; bool overlaps; };
    // The sphere reaches x = 9.6, a tenth past the far wall's face at 9.5. With only layer 8 in
    // the mask that wall is left out, and the near box is out of reach and a trigger besides.
    for (Case c : {Case{"touching the far wall", {9, 0, 0}, LayerMask::Everything(), true},
                   Case{"far wall masked out", {9, 0, 0}, LayerMask::Of({8}), false},
                   Case{"inside a trigger only", {5, 0, 0}, LayerMask::Everything(), false},
                   Case{"in the open", {0, 0, 0}, LayerMask::Everything(), false}})
        EXPECT_EQ(Physics::CheckSphere(c.center, 0.6f, c.mask), c.overlaps) << c.what;
}

namespace {
class ShapeRays : public EngineTest {};
}  // namespace

// Each shape alone at (0, 0, 3) (the floor: the level's, at y 0), met where its surface is,
// to a tenth of a millimetre, whatever its size.
TEST_F(ShapeRays, MeetEachShapeWhereItsSurfaceIs) {
    struct Case { const char* what; std::function<void(GameObject&)> make; Vector3 origin; Vector3 direction; float distance; Vector3 normal; };
    auto floor = [](GameObject& g) {
        g.transform().SetPosition({0, 0, 0});
        // The box runs from z = -10 to 400 with its top at y = 0, so a ray from 0.41 above meets
        // it after 0.41 wherever it starts. It undoes the loop's position first, as its numbers
        // are world ones.
        g.AddComponent<MeshCollider>().boxes = {{{0, -0.5f, 195}, {40, 1, 410}, {}}};
    };
    // Its end caps are centred at y = 0.5 and -0.5. A ray at y = 0.8 passes 0.3 above the upper
    // centre and meets the cap sqrt(0.25 - 0.09) = 0.4 before the axis, at 3 - 0.4 = 2.6.
    auto capsule = [](GameObject& g) { g.AddComponent<CapsuleCollider>(); };  // radius 0.5, height 2, along y
    const Vector3 down{0, -1, 0}, ahead{0, 0, 1}, up{0, 1, 0}, back{0, 0, -1};
    for (const Case& c : {
             Case{"the long floor, near its middle", floor, {-16, 0.41f, 216}, down, 0.41f, up},
             Case{"the long floor, far along", floor, {-9, 0.41f, 254.47f}, down, 0.41f, up},
             Case{"the long floor, by its end", floor, {1.8f, 0.41f, 398}, down, 0.41f, up},
             Case{"a sphere", [](GameObject& g) { g.AddComponent<SphereCollider>(); }, {0, 0, 0}, ahead, 2.5f, back},
             Case{"a capsule's side", capsule, {0, 0.3f, 0}, ahead, 2.5f, back},
             Case{"a capsule's end", capsule, {0, 0.8f, 0}, ahead, 2.6f, Vector3{0, 0.3f, -0.4f} / 0.5f},
             Case{"a capsule from above", capsule, {0, 5, 3}, down, 4, up},
             Case{"a box turned a quarter", [](GameObject& g) {
                  // An eighth of a turn points an edge at the ray, half a diagonal or 0.70711
                  // before the centre. Two faces meet there; the normal expected is that of the
                  // one leaning towards -x.
                  g.transform().SetRotation(Quaternion::Euler({0, 45, 0}));
                  g.AddComponent<BoxCollider>();
              }, {0, 0, 0}, ahead, 3 - 0.70711f, Vector3{-0.70711f, 0, -0.70711f}},
         }) {
        engine.reset();
        StartEngine();
        GameObject& g = GameObject::Create("shape");
        // Placed before `make` runs, so that a case can still move or turn its object.
        g.transform().SetPosition({0, 0, 3});
        c.make(g);
        Frame();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 10)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(Vector3::Distance(hit.point, c.origin + c.direction * c.distance), 0, 1e-4f) << c.what;
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-3f) << c.what;
    }
}

// A ray that starts in a capsule or sphere goes on to what lies beyond, as it does from a box.
TEST_F(ShapeRays, StartInsideARoundShapeAndGoOn) {
    StartEngine();
    GameObject::Create("capsule").AddComponent<CapsuleCollider>();
    // Moved by the collider's own centre while its object stays at the origin, so the offset has
    // to count in the ray test too.
    GameObject::Create("sphere").AddComponent<SphereCollider>().center = {0, 0, 2};
    GameObject& wall = GameObject::Create("wall");
    wall.transform().SetPosition({0, 0, 5});
    wall.AddComponent<BoxCollider>();
    Frame();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.3f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "sphere");
    ASSERT_TRUE(Physics::Raycast({0, 0, 2}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "wall");
    // From the sphere's middle at z = 2 to the wall's face at 4.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

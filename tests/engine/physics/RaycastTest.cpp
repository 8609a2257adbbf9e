#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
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
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.reach, c.mask), got) << c.what;
        if (!got || !c.hit) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.hit) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f) << c.what;
    }
}

TEST_F(Rays, SkipTriggers) {
    near->isTrigger = true;
    Frame();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
}

/*
 * Pins down how a Transform turns local values into world values and back. The rotation test is
 * plain arithmetic on quaternions and needs no engine; the others create GameObjects, so they run
 * in a fixture that starts the engine first. Those tests link transforms parent to child, change
 * one link and then read the child, since its world pose, its active state and its change stamp
 * all depend on the chain above it. The last test compares one combined walk up that chain with
 * the separate world reads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace {
}  // namespace

TEST(Rotation, EulerAnglesApplyZThenXThenYAndReadBackInZeroTo360) {
    // The forward column follows from pitch x and yaw y as (cos x * sin y, -sin x, cos x * cos y).
    // For {30, 45, 60} that is 0.866 * 0.7071 = 0.612372 on both sides and -0.5 in the middle. The
    // roll of 60 leaves no trace there, because it is applied first and turns about the forward
    // axis itself.
    struct Case { Vector3 euler; Vector3 forward; Vector3 readBack; };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 90, 0}},
        {{0, -90, 0}, {-1, 0, 0}, {0, 270, 0}},
        {{90, 0, 0}, {0, -1, 0}, {90, 0, 0}},
        {{-30, 0, 0}, {0, 0.5f, 0.866025f}, {330, 0, 0}},
        {{0, 0, 90}, {0, 0, 1}, {0, 0, 90}},
        {{30, 45, 60}, {0.612372f, -0.5f, 0.612372f}, {30, 45, 60}},
        {{0, 370, 0}, {0.173648f, 0, 0.984808f}, {0, 10, 0}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        ExpectNear(q * Vector3::forward(), c.forward);
        // Reading back wraps rather than returning what was put in: -90 comes out as 270 and 370
        // as 10.
        ExpectNear(q.eulerAngles(), c.readBack, "", 1e-2f);
    }
    // Z before X: a rolled then pitched right axis.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), {0, 0, 1});
}

class Transforms : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
};

TEST_F(Transforms, ParentingComposesAndKeepsTheWorldPoseWhenAsked) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("child");
    child.transform().SetPosition({10, 0, 2});
    // With no second argument the world pose is kept, so the local position has to be recomputed.
    child.transform().SetParent(&parent.transform());
    ExpectNear(child.transform().position(), {10, 0, 2});
    // The world offset from the parent is (0, 0, 2). Undoing the yaw of 90 makes it (-2, 0, 0),
    // and dividing by the parent's scale of 2 gives (-1, 0, 0).
    ExpectNear(child.transform().localPosition(), {-1, 0, 0});
    // The child's local position stays put, so it moves along with the parent: the same offset of
    // (0, 0, 2), now from the origin.
    parent.transform().SetPosition({0, 0, 0});
    ExpectNear(child.transform().position(), {0, 0, 2});
    // Passing false keeps the local numbers instead, so (-1, 0, 0) is now read as a world
    // position.
    child.transform().SetParent(nullptr, false);
    ExpectNear(child.transform().position(), {-1, 0, 0});
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
    GameObject& g = GameObject::Create("g");
    g.transform().SetPosition({1, 0, 1});
    // The target is a point, not a direction: (1, 0, 5) less the position (1, 0, 1) leaves (0, 0,
    // 4), which is straight ahead.
    g.transform().LookAt(Vector3{1, 0, 5});
    ExpectNear(g.transform().forward(), {0, 0, 1});
    g.transform().LookAt(Vector3{5, 0, 1});
    ExpectNear(g.transform().forward(), {1, 0, 0});
    ExpectNear(g.transform().eulerAngles(), {0, 90, 0}, "", 1e-2f);
}

TEST_F(Transforms, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& g = GameObject::Create("g");
    g.transform().SetParent(&off.transform());
    // The object's own flag is untouched by the new parent; only the combined state changes, and
    // Find goes by that one.
    EXPECT_TRUE(g.activeSelf());
    EXPECT_FALSE(g.activeInHierarchy());
    EXPECT_EQ(GameObject::Find("g"), nullptr);
    off.SetActive(true);
    EXPECT_EQ(GameObject::Find("g"), &g);
}

TEST_F(Transforms, WorldChangeStampMovesWithEveryChangeOnTheWayToTheRoot) {
    struct Case {
        const char* what;
        void (*change)(Transform& root, Transform& parent, Transform& child, Transform& other);
        // These flags say whether the stamp changes, not whether the pose does: setting a position
        // to its present value counts as a change, while setting the present parent again does
        // not.
        bool childMoves;
        bool parentMoves;
    };
    const Case cases[] = {
        {"parent moved", [](Transform&, Transform& p, Transform&, Transform&) { p.SetPosition({1, 2, 3}); }, true, true},
        {"root turned", [](Transform& r, Transform&, Transform&, Transform&) { r.SetLocalEulerAngles({0, 90, 0}); },
         true, true},
        {"child set to the same value",
         [](Transform&, Transform&, Transform& c, Transform&) { c.SetLocalPosition(c.localPosition()); }, true, false},
        {"child scaled", [](Transform&, Transform&, Transform& c, Transform&) { c.SetLocalScale({2, 2, 2}); }, true,
         false},
        {"child reparented keeping its local pose",
         [](Transform&, Transform&, Transform& c, Transform& o) { c.SetParent(&o, false); }, true, false},
        {"child given the parent it has", [](Transform&, Transform& p, Transform& c, Transform&) { c.SetParent(&p); },
         false, false},
        {"another object moved", [](Transform&, Transform&, Transform&, Transform& o) { o.SetPosition({5, 0, 0}); },
         false, false},
        {"only read",
         [](Transform&, Transform&, Transform& c, Transform&) { static_cast<void>(c.position() + c.lossyScale()); },
         false, false},
    };
    for (const Case& c : cases) {
        Transform& other = GameObject::Create("other").transform();  // older than the rest
        Transform& top = GameObject::Create("top").transform();
        Transform& parent = GameObject::Create("parent", &top).transform();
        Transform& child = GameObject::Create("child", &parent).transform();
        const uint64_t childBefore = child.worldChangeStamp();
        const uint64_t parentBefore = parent.worldChangeStamp();
        c.change(top, parent, child, other);
        // Only a difference is asked for, not a larger number, so a caller may compare stamps for
        // equality but can't take from this test that they grow.
        EXPECT_EQ(child.worldChangeStamp() != childBefore, c.childMoves) << c.what;
        EXPECT_EQ(parent.worldChangeStamp() != parentBefore, c.parentMoves) << c.what;
    }
}

// The one walk gives the very numbers of the separate world reads, and the pose under the
// topmost transform is what the leaf's world pose becomes with that top at rest.
TEST_F(Transforms, WorldPoseGivesTheWorldReadsAndThePoseUnderTheTop) {
    // Local values of one transform. A chain lists them from the topmost down to the leaf.
    struct Level {
        Vector3 position, euler, scale;
    };
    const std::vector<std::vector<Level>> chains = {
        {{{1, 2, 3}, {10, 20, 30}, {1, 2, 1}}},
        {{{4, 0, -2}, {0, 90, 0}, {2, 2, 2}}, {{0, 1.5f, 0.25f}, {0, 0, 0}, {1, 1, 1}}},
        {{{-3, 1, 7}, {5, 40, 0}, {1, 0.5f, 1}}, {{0.3f, 1, 0}, {0, 15, 0}, {3, 3, 3}}, {{0, -0.1f, 1}, {20, 0, 10}, {1, 1, 2}}},
    };
    for (size_t n = 0; n < chains.size(); ++n) {
        Transform* parent = nullptr;
        Transform* top = nullptr;
        for (const Level& l : chains[n]) {
            Transform& t = GameObject::Create("level", parent).transform();
            t.SetLocalPosition(l.position);
            t.SetLocalEulerAngles(l.euler);
            t.SetLocalScale(l.scale);
            if (!top) top = &t;
            parent = &t;
        }
        const Transform& leaf = *parent;
        // Taken before the top is reset below, because those resets change what the leaf reads.
        const Transform::WorldPose w = leaf.worldPose();
        EXPECT_TRUE(w.position == leaf.position()) << n;
        EXPECT_TRUE(w.rotation == leaf.rotation()) << n;
        EXPECT_TRUE(w.scale == leaf.lossyScale()) << n;
        EXPECT_EQ(w.top, top) << n;
        // Position, rotation and scale must all be reset, since each of them reaches the leaf. In
        // the one-level chain the leaf is its own top, so its pose under the top is the origin
        // with no rotation; in the two-level chain it is the leaf's local position (0, 1.5, 0.25),
        // without the top's scale of 2.
        top->SetLocalPosition({});
        top->SetLocalRotation(Quaternion::identity());
        top->SetLocalScale({1, 1, 1});
        EXPECT_TRUE(w.inTopPosition == leaf.position()) << n;
        EXPECT_TRUE(w.inTopRotation == leaf.rotation()) << n;
    }
}

/*
 * Lets an animated deck carry a character parented to it, and checks that the character's capsule
 * goes along with its transform. The tests run the clip for a while, then compare the rider with
 * where the deck's path, or the moment of release, put it. The gate is a trigger standing on that
 * path, so its count shows whether physics met the capsule there.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/controller/ThirdPersonController.h"
#include "engine/input/InputHolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace {
// A deck 6 wide, its top at its origin, keyed from the origin up 2 and ahead 4 over 2 s.
constexpr const char* kDeck = R"({"states": [{"name": "Run", "length": 2,
    "keys": {"": [{"time": 0, "position": [0, 0, 0]}, {"time": 2, "position": [0, 2, 4]}]}}]})";

// Counts the entries into its trigger.
class Gate : public Behaviour {
public:
    int entries = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++entries; }
};

class Riding : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("animators/Deck.json", kDeck);
        GameObject& d = GameObject::Create("Deck");
        auto& top = d.AddComponent<BoxCollider>();
        // The box spans y from -1 to 0, so the deck's origin lies on its upper face and the
        // rider's height can be compared with the deck's directly.
        top.center = {0, -0.5f, 0};
        top.size = {6, 1, 6};
        d.AddComponent<Rigidbody>().isKinematic = true;
        d.AddComponent<Animator>().controller = engine->GetAssets().Get<AnimatorController>("Deck");
        deck = &d.transform();

        GameObject& p = GameObject::Create("Rider");
        cc = &p.AddComponent<CharacterController>();
        p.AddComponent<InputHolder>();
        p.AddComponent<ThirdPersonController>();
        rider = &p.transform();
        rider->SetParent(deck, true);

        GameObject& g = GameObject::Create("Gate");  // where the rider is carried after 1 s
        g.transform().SetPosition({0, 2, 2});
        auto& box = g.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {1, 1, 0.2f};
        gate = &g.AddComponent<Gate>();
    }
    // Runs 64 frames to the second. Adding 0.5 rounds to the nearest frame before the cast cuts
    // the fraction: 0.5 s gives 32 frames.
    void Seconds(double s) { Frame(static_cast<int>(s * 64 + 0.5)); }

    Transform* deck = nullptr;
    Transform* rider = nullptr;
    CharacterController* cc = nullptr;
    Gate* gate = nullptr;
};
}  // namespace

TEST_F(Riding, ABodyParentedToAMovingDeckRidesItWithItsCapsule) {
    Seconds(1);
    Vector3 at = rider->position();
    EXPECT_NEAR(at.y - deck->position().y, 0, 0.1f);
    EXPECT_NEAR(at.z, 2, 0.1f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(gate->entries, 1);  // contacts see the capsule where it is carried
}

TEST_F(Riding, UnparentedItStaysWhereItWasLeft) {
    Seconds(1);
    rider->SetParent(nullptr, true);
    Vector3 left = rider->position();
    // The deck moves 1 unit further along z in this half second, so a rider still attached would
    // miss the 1e-3 limit by far.
    Seconds(0.5);
    EXPECT_NEAR(rider->position().z, left.z, 1e-3f);
    EXPECT_EQ(rider->parent(), nullptr);
}

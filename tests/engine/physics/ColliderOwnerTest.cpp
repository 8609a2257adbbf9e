#include <gmock/gmock.h>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

using ::testing::UnorderedElementsAre;

namespace {
// Notes "collider->owner" for each collider entering its trigger.
class OwnerProbe : public Behaviour {
public:
    std::vector<std::string> heard;

protected:
    void OnTriggerEnter(Collider& other) override {
        heard.push_back(other.gameObject().name + "->" + other.owner().name);
    }
};

class ColliderOwner : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
};
}  // namespace

// A character riding a platform: its capsule, its tagged body collider and a ragdoll limb all
// belong to the character's own object; a crate with no controller belongs to itself.
TEST_F(ColliderOwner, EveryColliderOfACharacterBelongsToTheObjectWithItsController) {
    GameObject& pad = GameObject::Create("Pad");
    auto& trigger = pad.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {4, 4, 4};
    auto& probe = pad.AddComponent<OwnerProbe>();

    GameObject& platform = GameObject::Create("Platform");
    platform.transform().SetPosition({10, 0, 0});
    GameObject& hero = GameObject::Create("Hero", &platform.transform());
    hero.AddComponent<CharacterController>();
    GameObject& body = GameObject::Create("Body", &hero.transform());
    body.tag = "Player";
    body.AddComponent<CapsuleCollider>();
    GameObject& arm = GameObject::Create("Arm", &body.transform());
    arm.AddComponent<SphereCollider>().radius = 0.2f;
    arm.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition({-10, 0, 0});
    crate.AddComponent<BoxCollider>();
    Frame();

    platform.transform().SetPosition({0, 0, 0});
    crate.transform().SetPosition({0, 0, 0.5f});
    Frame();
    EXPECT_THAT(probe.heard, UnorderedElementsAre("Hero->Hero", "Body->Hero", "Arm->Hero", "Crate->Crate"));
}

/*
 * Runs a swinging bat beside a target for a little over three seconds of frames and checks when it
 * connects. The two boxes overlap for the whole scene, so an entry can only come from the bat's
 * collider being switched on. BatTarget puts the time of such an entry in a static list, which the
 * test reads back.
 */
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "tests/support/EngineFixture.h"

namespace {
// Notes the time of every bat that reaches it.
class BatTarget : public Behaviour {
public:
    // Static, so it outlives a scene and has to be cleared before the next one loads.
    static inline std::vector<double> hits;

protected:
    void OnTriggerEnter(Collider& other) override {
        if (other.CompareTag("enemyBat")) hits.push_back(Time::time);
    }
};
REGISTER_COMPONENT(BatTarget);

class BatSwingTimerTest : public EngineTest {};

TEST_F(BatSwingTimerTest, TheBatStrikesWhatStandsInItsReachOncePerSwing) {
    WriteAsset("scenes/Yard.json", R"({"objects": [
        {"id": "swinger", "components": [{"type": "BatSwingTimer", "fields": {"bat": "bat", "interval": 1, "strikeTime": 0.25}}]},
        {"id": "bat", "tag": "enemyBat", "parent": "swinger", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}}]},
        {"id": "target", "transform": {"position": [0.5, 0, 0]}, "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "BatTarget"}]}]})");
    StartEngine();
    BatTarget::hits.clear();
    ASSERT_TRUE(engine->LoadSceneNow("Yard"));
    auto* bat = GameObject::Find("bat")->GetComponent<Collider>();
    Frame(32);
    EXPECT_FALSE(bat->enabled()) << "the bat rests between swings";
    // Stops at frame 200, or 3.125 s: after the strike at 3 s, but before its 0.25 s are over.
    Frame(32 + 64 * 2 + 8);
    ASSERT_EQ(BatTarget::hits.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(BatTarget::hits[i], 1.0 + i, 2 * kFrame) << i;
    Frame(16);
    EXPECT_FALSE(bat->enabled()) << "a swing ends after its strike time";
}
}  // namespace

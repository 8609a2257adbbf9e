/*
 * Checks that components in loaded scenes enter and leave the hub along with their own life.
 * CoinListener subscribes in OnEnable and unsubscribes in OnDisable, and the tests trigger these
 * through a scene load, a disabled component and the end of the engine. Scene A holds one listener
 * and scene B none, so after a change from A to B the event must have no handlers.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "tests/support/EngineFixture.h"

namespace {
// Subscribes while enabled, as every hub receiver does.
class CoinListener : public Behaviour {
public:
    // Static, so the sum can still be read after the scene has destroyed the component; SetUp must
    // therefore reset it.
    static inline int received = 0;
    void AddCoin(int amount) { received += amount; }

protected:
    void OnEnable() override { EventManager::OnAddcoin.Add({this, &CoinListener::AddCoin}); }
    void OnDisable() override { EventManager::OnAddcoin.Remove({this, &CoinListener::AddCoin}); }
};
// Lets the scene file create the component by the type name written in it.
REGISTER_COMPONENT(CoinListener);

class HubAcrossScenes : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        CoinListener::received = 0;
        WriteAsset("scenes/A.json", R"({"objects": [{"id": "l", "components": [{"type": "CoinListener"}]}]})");
        WriteAsset("scenes/B.json", R"({"objects": [{"id": "empty"}]})");
    }
};
}  // namespace

TEST_F(HubAcrossScenes, TheOldScenesHandlersLeaveTheHubOnALoad) {
    ASSERT_TRUE(engine->LoadSceneNow("A"));
    EventManager::DoFireAddcoin(5);
    EXPECT_EQ(CoinListener::received, 5);
    ASSERT_TRUE(engine->LoadSceneNow("B"));
    EXPECT_FALSE(EventManager::OnAddcoin.HasHandlers());
    EventManager::DoFireAddcoin(5);  // lost: nobody listens
    EXPECT_EQ(CoinListener::received, 5);
}

TEST_F(HubAcrossScenes, ADisabledReceiverMissesARaiseForGood) {
    ASSERT_TRUE(engine->LoadSceneNow("A"));
    auto& listener = *engine->FindById("l")->GetComponent<CoinListener>();
    listener.SetEnabled(false);
    EventManager::DoFireAddcoin(3);
    listener.SetEnabled(true);
    // Gives a raise that was held back a frame to arrive; the sum must stay 0.
    Frame();
    EXPECT_EQ(CoinListener::received, 0);
    EXPECT_EQ(EventManager::OnAddcoin.Count(), 1u);
}

TEST_F(HubAcrossScenes, ShuttingTheEngineDownTakesEveryReceiverOut) {
    ASSERT_TRUE(engine->LoadSceneNow("A"));
    // Marks the object to survive scene loads, so that its removal here is due to the engine's own
    // end.
    DontDestroyOnLoad(*engine->FindById("l"));
    engine.reset();
    EXPECT_FALSE(EventManager::OnAddcoin.HasHandlers());
}

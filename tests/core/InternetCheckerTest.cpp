/*
 * Drives the InternetChecker component through a real engine: a scene is loaded, the reported
 * reachability is changed, frames are stepped, and the panel, time scale, audio pause and log are
 * read back. Reachability, time scale, audio pause and the log capture are static state shared
 * with the component, so the order of setting, loading and clearing decides what a test sees. A
 * poll comes after 0.5 s of real time, which is 32 frames here, so a change needs that many frames
 * before its effects can be checked.
 */
#include <gmock/gmock.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/device/AndroidBridge.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineFixture.h"

namespace {
// The panel starts inactive and the button is its child, so the button can only be reached in play
// once the checker has opened the panel.
const char* kWatchdog = R"({"objects": [
    {"id": "watchdog", "components": [{"type": "InternetChecker", "fields": {"noInternetPanel": "panel", "turn_btn": "wifi"}}]},
    {"id": "panel", "parent": "watchdog", "active": false},
    {"id": "wifi", "parent": "panel", "components": [{"type": "Button"}]}]})";

class Watchdog : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("scenes/First.json", kWatchdog);
        // The bridge's failure is static and could outlive a test, so each test starts with it
        // cleared.
        AndroidBridge::FailWith(std::nullopt);
    }
    // Clearing the capture after the load makes line counts start from the first change a test
    // makes itself.
    void Load() {
        ASSERT_TRUE(engine->LoadSceneNow("First"));
        Debug::ClearCapture();
    }
    static void Network(NetworkReachability r) { Application::internetReachability = r; }
    // Compares the whole text, so a line that merely contains the words is not counted.
    static int Lines(const char* text) {
        int n = 0;
        for (const LogLine& l : Debug::Lines()) n += l.text == text;
        return n;
    }
    bool PanelShown() { return engine->FindById("panel")->activeSelf(); }
};
}  // namespace

TEST_F(Watchdog, OfflineAtStartPausesAtOnceOnlineAtStartChangesNothing) {
    Network(NetworkReachability::NotReachable);
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_EQ(Lines("🔴 Internet Lost"), 1);

    // The second half never calls Network, so it relies on the restart to bring back a reachable
    // network and a time scale of 1. The first half left them at NotReachable and 0.
    engine.reset();
    StartEngine();
    Debug::ClearCapture();
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    Frame(64);
    EXPECT_TRUE(Debug::Lines().empty());
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(Watchdog, EachChangeActsOnceAtTheNextRealTimePollEvenWhileFrozen) {
    Load();
    // Carrier data and local network both count as online, so both appear as the way back.
    struct Step { NetworkReachability net; bool offline; };
    const Step steps[] = {{NetworkReachability::NotReachable, true},
                          {NetworkReachability::ReachableViaCarrierDataNetwork, false},
                          {NetworkReachability::NotReachable, true},
                          {NetworkReachability::ReachableViaLocalAreaNetwork, false}};
    int lost = 0, restored = 0;
    for (const Step& s : steps) {
        Network(s.net);
        Frame(32);  // one poll, 0.5 s of real time, whatever the scale
        (s.offline ? lost : restored)++;
        EXPECT_EQ(PanelShown(), s.offline);
        EXPECT_EQ(Time::timeScale, s.offline ? 0 : 1);
        EXPECT_EQ(AudioListener::pause, s.offline);
        EXPECT_EQ(Lines("🔴 Internet Lost"), lost);
        EXPECT_EQ(Lines("🟢 Internet Restored"), restored);
        // These 64 frames span two more polls in an unchanged state. Comparing the sum catches a
        // repeat of either message, also while the time scale is 0.
        Frame(64);  // polls without a change log nothing
        EXPECT_EQ(Lines("🔴 Internet Lost") + Lines("🟢 Internet Restored"), lost + restored);
    }
}

TEST_F(Watchdog, WithoutAPanelThePollGoesOnAndActsOnEveryChange) {
    WriteAsset("scenes/First.json", R"({"objects": [
        {"id": "watchdog", "components": [{"type": "InternetChecker", "fields": {"turn_btn": "wifi"}}]},
        {"id": "wifi", "parent": "watchdog", "components": [{"type": "Button"}]}]})");
    Load();
    // Off, on, off gives two losses and one return, which the line counts below rely on.
    for (bool offline : {true, false, true}) {
        Network(offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork);
        Frame(32);
        EXPECT_EQ(Time::timeScale, offline ? 0 : 1) << offline;
        EXPECT_EQ(AudioListener::pause, offline) << offline;
    }
    EXPECT_EQ(Lines("🔴 Internet Lost"), 2);
    EXPECT_EQ(Lines("🟢 Internet Restored"), 1);
    for (const LogLine& l : Debug::Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(Watchdog, ComingBackOnlineResumesEvenAPauseSomeoneElseSet) {
    Load();
    Network(NetworkReachability::NotReachable);
    Frame(32);
    // Offline, the checker has set the scale to 0. Raising it to 1 and polling twice leaves the
    // panel up, and the later return online sets 1 even though the last 0 came from elsewhere.
    Time::timeScale = 1;  // another writer: the game runs with the panel up
    Frame(64);
    EXPECT_TRUE(PanelShown());
    Time::timeScale = 0;  // e.g. the pause panel
    Network(NetworkReachability::ReachableViaLocalAreaNetwork);
    Frame(32);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(Watchdog, ASecondWatchdogRemovesItselfAndAddsNoPoll) {
    Load();
    WriteAsset("scenes/Second.json", R"({"objects": [
        {"id": "watchdog2", "components": [{"type": "InternetChecker", "fields": {"turn_btn": "wifi2"}}]},
        {"id": "wifi2", "components": [{"type": "Button"}]}]})");
    ASSERT_TRUE(engine->LoadSceneNow("Second"));
    // The duplicate is already gone when the load returns, while the first watchdog has survived
    // the scene change.
    EXPECT_EQ(engine->FindById("watchdog2"), nullptr);
    EXPECT_NE(engine->FindById("watchdog"), nullptr);
    Network(NetworkReachability::NotReachable);
    Frame(32);
    // Two live pollers would have logged the loss twice.
    EXPECT_EQ(Lines("🔴 Internet Lost"), 1);
}

TEST_F(Watchdog, TheWifiButtonOpensTheSettingsAndAFailingBridgeIsLogged) {
    // Going offline before the load opens the panel during it, so the button is active when
    // pressed.
    Network(NetworkReachability::NotReachable);
    Load();
    Button& wifi = *engine->FindById("wifi")->GetComponent<Button>();
    EXPECT_TRUE(wifi.Press());
    EXPECT_EQ(AndroidBridge::StartedActivities().back(), "android.settings.WIFI_SETTINGS");
    AndroidBridge::FailWith("no activity");
    Debug::ClearCapture();
    wifi.Press();
    EXPECT_TRUE(Debug::Contains("no activity"));
    AndroidBridge::FailWith(std::nullopt);
}

/*
 * Runs the scene loaders in small JSON scenes that the tests write themselves. A request fired
 * through EventManager shows the panel, fills the bar over the loading time and then changes the
 * scene, while a splash loader starts without a request. LoaderScene builds the scene text, and
 * the fixture supplies "Next" as the place to go. Time moves only through Frame, at 64 frames a
 * second, so a one-second load needs a little over 64 frames. The ad flags and the time scale are
 * static, so the tests that change them restore them afterwards.
 */
#include "ads/AdsScripts/RemoteConfig.h"
#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "frontend/UIManagers/Loading.h"
#include "tests/support/EngineFixture.h"

namespace {
// A scene with one loader (splash flag and target as given) and its panel and bar.
std::string LoaderScene(bool splash, const std::string& target, bool enabled = true) {
    // The target is pasted between quotes without escaping, so it must be plain text. The flags
    // become bare JSON words, and the loading time is fixed at one second.
    return R"({"objects": [
        {"id": "panel", "name": "LoadingPanel", "active": false},
        {"id": "bar", "parent": "panel", "components": [{"type": "Slider"}]},
        {"id": "loader", "components": [{"type": "Loading", "enabled": )" +
           std::string(enabled ? "true" : "false") + R"(, "fields": {"slider": "bar", "LoadingPanel": "panel",
            "IsSplashScene": )" + (splash ? "true" : "false") + R"(, "sceneName": ")" + target +
           R"(", "loadingTime": 1}}]}]})";
}

class LoadingTest : public EngineTest {
protected:
    void SetUp() override {
        WriteAsset("scenes/Next.json", R"({"objects": [{"id": "next"}]})");
        StartEngine();
    }
    float Bar() { return GameObject::Find("bar")->GetComponent<Slider>()->value(); }
};

TEST_F(LoadingTest, ARequestShowsThePanelRunsTheBarAndLoadsTheSceneWhenItIsFull) {
    WriteAsset("scenes/Level.json", LoaderScene(false, ""));
    ASSERT_TRUE(engine->LoadSceneNow("Level"));
    EventManager::DoFireStartLoading("Next");
    EXPECT_TRUE(GameObject::Find("LoadingPanel")->activeSelf());
    // Read before any frame has run: the bar starts at 0.01, not at 0.
    EXPECT_FLOAT_EQ(Bar(), 0.01f);
    Frame(32);
    EXPECT_NEAR(Bar(), 0.5f, 0.02f);
    EXPECT_EQ(engine->ActiveSceneName(), "Level");
    // Makes 65 frames in all, one past the full second, which is when the bar is full and the
    // scene changes.
    Frame(33);
    EXPECT_EQ(engine->ActiveSceneName(), "Next");
}

TEST_F(LoadingTest, TheSplashLoaderLoadsItsSceneWhenEnabledAndAnOtherLoaderWaits) {
    struct Case { bool splash; const char* expected; };
    for (Case c : {Case{true, "Next"}, Case{false, "First"}}) {
        WriteAsset("scenes/First.json", LoaderScene(c.splash, "Next"));
        ASSERT_TRUE(engine->LoadSceneNow("First"));
        // 70 frames outlast the one-second load, so staying in "First" shows that the other loader
        // really waits, although it has the same target.
        Frame(70);
        EXPECT_EQ(engine->ActiveSceneName(), c.expected) << c.splash;
    }
}

TEST_F(LoadingTest, ADisabledLoaderDoesNotAnswer) {
    WriteAsset("scenes/Level.json", LoaderScene(false, "", false));
    ASSERT_TRUE(engine->LoadSceneNow("Level"));
    EventManager::DoFireStartLoading("Next");
    Frame(70);
    // Reached through the loader's own reference, which does not depend on the panel being shown.
    EXPECT_FALSE(GameObject::Find("loader")->GetComponent<Loading>()->LoadingPanel->activeSelf());
    EXPECT_EQ(engine->ActiveSceneName(), "Level");
}
}  // namespace

namespace {
class LoaderAdsTest : public LoadingTest {
protected:
    void TearDown() override {
        RemoteConfig::SetIsAddEnable(false);
        RemoteConfig::SetMainMenuPlayClickAd(false);
        Time::timeScale = 1;
    }
};

// 200 frames would be over three seconds at normal speed, yet nothing moves. The capture is
// cleared before the request, so a skip line could only come from it. Back at scale 1, the same
// request finishes within 66 frames without being fired again.
TEST_F(LoaderAdsTest, AtTimeScaleZeroTheBarTheAdTestAndTheLoadWait) {
    WriteAsset("scenes/Level.json", LoaderScene(false, ""));
    ASSERT_TRUE(engine->LoadSceneNow("Level"));
    RemoteConfig::SetIsAddEnable(true);
    RemoteConfig::SetMainMenuPlayClickAd(true);
    Debug::ClearCapture();
    Time::timeScale = 0;
    EventManager::DoFireStartLoading("Next");
    EXPECT_TRUE(GameObject::Find("LoadingPanel")->activeSelf());
    Frame(200);
    EXPECT_FLOAT_EQ(Bar(), 0.01f);
    EXPECT_FALSE(Debug::Contains("ad skipped"));
    EXPECT_EQ(engine->ActiveSceneName(), "Level");
    Time::timeScale = 1;
    Frame(66);
    EXPECT_EQ(engine->ActiveSceneName(), "Next");
}

// With no ad manager alive the gate's ad is skipped with a line, and the load goes on.
TEST_F(LoaderAdsTest, TheInterstitialIsAskedOnlyWhenBothFlagsPassAndNeverBySplash) {
    // The last field says whether a skip line is expected; it is true only for a requested load
    // with both flags on.
    struct Case { bool splash, adds, playClick, asked; };
    for (Case c : {Case{false, true, true, true}, Case{false, false, true, false}, Case{false, true, false, false},
                   Case{true, true, true, false}}) {
        RemoteConfig::SetIsAddEnable(c.adds);
        RemoteConfig::SetMainMenuPlayClickAd(c.playClick);
        WriteAsset("scenes/First.json", LoaderScene(c.splash, "Next"));
        ASSERT_TRUE(engine->LoadSceneNow("First"));
        // Cleared in each round, or the line logged by the first case would make the later ones
        // fail.
        Debug::ClearCapture();
        // A splash loader has already started itself, so only the other kind is sent a request.
        if (!c.splash) EventManager::DoFireStartLoading("Next");
        Frame(66);
        EXPECT_EQ(Debug::Contains("Loading: no ad manager, ad skipped"), c.asked) << c.splash << c.adds << c.playClick;
        EXPECT_EQ(engine->ActiveSceneName(), "Next");
    }
}

TEST_F(LoadingTest, TheImageLoaderFillsFromItsStartOverTwoSecondsThenLoads) {
    WriteAsset("scenes/Level.json", R"({"objects": [
        {"id": "panel", "active": false},
        {"id": "bar", "parent": "panel", "components": [{"type": "Image"}]},
        {"id": "loader", "components": [{"type": "Loading_Screen", "fields": {"fill_bar": "bar",
            "LoadingPanel": "panel"}}]}]})");
    ASSERT_TRUE(engine->LoadSceneNow("Level"));
    EventManager::DoFireStartLoading("Next");
    Image& bar = *GameObject::Find("bar")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.444f);
    Frame(64);
    // Halfway through the two seconds: 0.444 + (1 - 0.444) / 2 = 0.722. The 66 frames that follow
    // make 130, just past the 128 of the full run.
    EXPECT_NEAR(bar.fillAmount(), 0.722f, 0.02f);
    EXPECT_EQ(engine->ActiveSceneName(), "Level");
    Frame(66);
    EXPECT_EQ(engine->ActiveSceneName(), "Next");
}
}  // namespace

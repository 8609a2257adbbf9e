#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "frontend/UIManagers/Loading.h"
#include "tests/support/EngineFixture.h"

namespace {
// A scene with one loader (splash flag and target as given) and its panel and bar.
std::string LoaderScene(bool splash, const std::string& target, bool enabled = true) {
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
    EXPECT_FLOAT_EQ(Bar(), 0.01f);
    Frame(32);
    EXPECT_NEAR(Bar(), 0.5f, 0.02f);
    EXPECT_EQ(engine->ActiveSceneName(), "Level");
    Frame(33);
    EXPECT_EQ(engine->ActiveSceneName(), "Next");
}

TEST_F(LoadingTest, TheSplashLoaderLoadsItsSceneWhenEnabledAndAnOtherLoaderWaits) {
    struct Case { bool splash; const char* expected; };
    for (Case c : {Case{true, "Next"}, Case{false, "First"}}) {
        WriteAsset("scenes/First.json", LoaderScene(c.splash, "Next"));
        ASSERT_TRUE(engine->LoadSceneNow("First"));
        Frame(70);
        EXPECT_EQ(engine->ActiveSceneName(), c.expected) << c.splash;
    }
}

TEST_F(LoadingTest, ADisabledLoaderDoesNotAnswer) {
    WriteAsset("scenes/Level.json", LoaderScene(false, "", false));
    ASSERT_TRUE(engine->LoadSceneNow("Level"));
    EventManager::DoFireStartLoading("Next");
    Frame(70);
    EXPECT_FALSE(GameObject::Find("loader")->GetComponent<Loading>()->LoadingPanel->activeSelf());
    EXPECT_EQ(engine->ActiveSceneName(), "Level");
}
}  // namespace

/*
 * Tests the parts of the screen that depend on consent and on the ads flag: the switch between two
 * groups of objects, and the consent screen with its OK button and privacy link. Scenes are
 * written as JSON and loaded through the engine, and results are read from object activity, stored
 * preferences and the links recorded by the opener. The time scale is set on purpose before
 * loading, because one component waits on scaled time and the other sets it back to normal.
 */
#include <nlohmann/json.hpp>

#include "ads/AdsScripts/AdsConsentFirstController.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/device/UrlOpener.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

class ConsentAndAdsUiTest : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        // Links recorded earlier are dropped, so a test sees only those it opened itself.
        UrlOpener::Clear();
    }

    void Load(const nlohmann::json& objects) {
        WriteAsset("scenes/First.json", nlohmann::json{{"objects", objects}}.dump());
        ASSERT_TRUE(engine->LoadSceneNow("First"));
    }
    bool Up(const char* id) { return engine->FindById(id)->activeSelf(); }
};

TEST_F(ConsentAndAdsUiTest, TheAdsFlagPicksAGroupOnceTimeHasRunATenth) {
    for (bool adsOn : {true, false}) {
        SCOPED_TRACE(adsOn);
        RemoteConfig::SetIsAddEnable(adsOn);
        Time::timeScale = 0;
        // Every object starts in the opposite of its expected state, so each final check needs a
        // real switch.
        Load({{{"id", "on1"}, {"active", !adsOn}},
              {{"id", "on2"}, {"active", !adsOn}},
              {{"id", "off1"}, {"active", adsOn}},
              {{"id", "switch"},
               {"components",
                {{{"type", "EnableUIOnBackendADsValue"},
                  {"fields", {{"TrueUI", {"on1", "on2"}}, {"falseUI", {"off1"}}}}}}}}});
        Frame(64);
        EXPECT_EQ(Up("on1"), !adsOn) << "time stands still: nothing switched yet";
        Time::timeScale = 1;
        // At 64 frames a second, six frames make 0.094 s, just short of the tenth, and the seventh
        // makes 0.109 s and passes it.
        Frame(6);
        EXPECT_EQ(Up("on1"), !adsOn);
        Frame(1);
        EXPECT_EQ(Up("on1"), adsOn);
        EXPECT_EQ(Up("on2"), adsOn);
        EXPECT_EQ(Up("off1"), !adsOn);
    }
}

class ConsentScreenTest : public ConsentAndAdsUiTest {
protected:
    // This hides the base class's Load, so the call inside has to name the base class.
    void Load(const std::string& link = "https://example.com/privacy") {
        ConsentAndAdsUiTest::Load(
            {{{"id", "consent"}},
             {{"id", "splash"}, {"active", false}},
             {{"id", "screen"},
              {"components",
               {{{"type", "AdsConsentFirstController"},
                 {"fields", {{"consent", "consent"}, {"UserSplash", "splash"}, {"PrivacyLink", link}}}}}}}});
    }
    AdsConsentFirstController& Screen() {
        return *engine->FindById("screen")->GetComponent<AdsConsentFirstController>();
    }
};

TEST_F(ConsentScreenTest, StartsOnTheSplashWithTimeRunningAndOkStoresTheMark) {
    // Time is stopped beforehand to show that the screen itself starts it again.
    Time::timeScale = 0;
    Load();
    Frame();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Up("consent"));
    EXPECT_TRUE(Up("splash"));

    // The start-up result is undone by hand, otherwise the checks after the button would pass
    // without it doing anything.
    engine->FindById("consent")->SetActive(true);
    engine->FindById("splash")->SetActive(false);
    Screen().Okbutton();
    // The default of 0 differs from the stored mark, so a missing entry cannot pass for consent.
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentAd", 0), 1);
    EXPECT_FALSE(Up("consent"));
    EXPECT_TRUE(Up("splash"));
}

TEST_F(ConsentScreenTest, ThePrivacyLinkOpensOnlyOnlineAndNeverEmpty) {
    struct Case {
        NetworkReachability network;
        const char* link;
        bool opened;
    };
    // Either kind of connection counts as online. The last case is online with an empty link, so
    // there the link alone stops the opening.
    for (Case c : {Case{NetworkReachability::NotReachable, "https://example.com/privacy", false},
                   {NetworkReachability::ReachableViaCarrierDataNetwork, "https://example.com/privacy", true},
                   {NetworkReachability::ReachableViaLocalAreaNetwork, "", false}}) {
        SCOPED_TRACE(c.link);
        UrlOpener::Clear();
        Application::internetReachability = c.network;
        Load(c.link);
        Screen().PrivacyOpen();
        // The whole record is compared, so a link opened twice would fail as well as one opened
        // wrongly.
        EXPECT_EQ(UrlOpener::Opened(), c.opened ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    }
}

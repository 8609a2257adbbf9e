/*
 * Drives the main menu, the mode panel and the settings panel through their buttons and methods,
 * and then a paused level whose buttons ask for a load. No ad manager exists, so each ad request
 * leaves one skip line in the log, and the tests count those lines. Opened links are read back
 * from UrlOpener in the same way. Flags, links and the time scale are static: each test sets what
 * it needs, and TearDown resets the ad flags and the time scale. Waits are counted in frames, 64
 * to a second.
 */
#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/GameLinksConfig.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "core/Sounds/SoundManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/UrlOpener.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "frontend/UIManagers/MainMenu.h"
#include "frontend/UIManagers/ModeSelection.h"
#include "frontend/UIManagers/Settings.h"
#include "tests/support/EngineFixture.h"

namespace {
using Show = void (Ads_Manager::*)();

// The menu with its buttons, overlay, mode panel and settings panel; no ad manager.
constexpr const char* kMenu = R"({"objects": [
    {"id": "play", "components": [{"type": "Button"}]},
    {"id": "rate", "components": [{"type": "Button"}]},
    {"id": "more", "components": [{"type": "Button"}]},
    {"id": "privacy", "components": [{"type": "Button"}]},
    {"id": "exit", "components": [{"type": "Button"}]},
    {"id": "overlay", "active": false},
    {"id": "overlay.bar", "parent": "overlay", "components": [{"type": "Slider"}]},
    {"id": "menu", "components": [{"type": "MainMenu", "fields": {"playBtn": "play", "rateUsbtn": "rate",
        "moreGamebtn": "more", "privacybtn": "privacy", "exitbtn": "exit", "LoadingPanel": "overlay",
        "loadingSlider": "overlay.bar", "storeLink": "market://details?id=com.example.actionlevel"}}]},
    {"id": "new", "components": [{"type": "Button"}]},
    {"id": "previous", "components": [{"type": "Button"}]},
    {"id": "back", "components": [{"type": "Button"}]},
    {"id": "mode", "components": [{"type": "ModeSelection", "fields": {"newGameBtn": "new",
        "prviousGamebtn": "previous", "backbtn": "back"}}]},
    {"id": "music", "components": [{"type": "AudioSource", "fields": {"clip": "music", "loop": true}}]},
    {"id": "sound", "components": [{"type": "SoundManager", "fields": {"bgSound": "music"}}]},
    {"id": "soundOff", "components": [{"type": "Image"}]},
    {"id": "musicOff", "components": [{"type": "Image"}]},
    {"id": "sens", "components": [{"type": "Slider", "fields": {"minValue": -5, "maxValue": 20}}]},
    {"id": "settings", "components": [{"type": "Settings", "fields": {"soundToggleIcon": "soundOff",
        "musicToggle": "musicOff", "SensitivitySlider": "sens"}}]}]})";

class MenuScreensTest : public EngineTest {
protected:
    void SetUp() override {
        // The clip list is written before the engine starts, the scene only before it is loaded.
        // The music clip gets a length of 60 seconds, so it won't run out during a test.
        WriteAsset("audioclips.json", R"({"music": {"length": 60}})");
        StartEngine();
        WriteAsset("scenes/MainMenu.json", kMenu);
        ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));
        Frame();
        // Clears what starting and loading logged, so that each test counts only its own lines.
        Debug::ClearCapture();
        UrlOpener::Clear();
    }
    void TearDown() override {
        // The setters share one signature, so a loop can switch them all off, whichever a test
        // turned on and even if it stopped early.
        for (auto set : {RemoteConfig::SetIshowMenuAd1st, RemoteConfig::SetIshowMenuAd2nd,
                         RemoteConfig::SetIshowMenuAd3rd, RemoteConfig::SetIshowMenuAd4th,
                         RemoteConfig::SetPartnerFirstAd, RemoteConfig::SetPartnerSecondAd,
                         RemoteConfig::SetMainMenu2ndMedAppOpen, RemoteConfig::SetShowPartner3rdAd,
                         RemoteConfig::SetShowPartner4thAd})
            set(false);
        Time::timeScale = 1;
    }
    template <class T>
    T& Get(const char* id) { return *engine->FindById(id)->GetComponent<T>(); }
    void Press(const char* id) { ASSERT_TRUE(Get<Button>(id).Press()); }
    bool Active(const char* id) { return engine->FindById(id)->activeSelf(); }
    // Counts whole-line matches since the last clear, so the number grows over a test.
    static int Skips() {
        int n = 0;
        for (const LogLine& l : Debug::Lines()) n += l.text == "MainMenu: no ad manager, ad skipped";
        return n;
    }
};

TEST_F(MenuScreensTest, EachSlotPicksItsNetworkByTheFlagsOfTheMoment) {
    // SlotAd hands back a pointer to the method it would call, so the choice can be compared
    // without an ad manager to call it on.
    constexpr Show inter = &Ads_Manager::ShowInterstitial, partner = &Ads_Manager::ShowPartnerInterstitial,
                   appOpen = &Ads_Manager::ShowAppOpen;
    // Slots count from 0. Each case flips one flag and expects the plain interstitial while it is
    // off. Slot 1 appears twice because two flags can change it.
    struct Case { int slot; void (*set)(bool); Show off, on; };
    for (Case c : {Case{0, RemoteConfig::SetPartnerFirstAd, inter, partner},
                   Case{1, RemoteConfig::SetPartnerSecondAd, inter, partner},
                   Case{1, RemoteConfig::SetMainMenu2ndMedAppOpen, inter, appOpen},
                   Case{2, RemoteConfig::SetShowPartner3rdAd, inter, partner},
                   Case{3, RemoteConfig::SetShowPartner4thAd, inter, partner}}) {
        // Switched off before and after, so that no case sees the flag of another.
        c.set(false);
        EXPECT_TRUE(MainMenu::SlotAd(c.slot) == c.off) << c.slot;
        c.set(true);
        EXPECT_TRUE(MainMenu::SlotAd(c.slot) == c.on) << c.slot;
        c.set(false);
    }
    // With both flags of slot 1 on, the app-open ad wins over the partner's.
    RemoteConfig::SetMainMenu2ndMedAppOpen(true);
    RemoteConfig::SetPartnerSecondAd(true);
    EXPECT_TRUE(MainMenu::SlotAd(1) == appOpen);
}

// Without an ad manager each request is one skip line, so the line marks the request.
TEST_F(MenuScreensTest, AGatedSlotCoversTheMenuAndAsksAfterTwoRealSecondsEvenWhenPaused) {
    MainMenu& menu = Get<MainMenu>("menu");
    RemoteConfig::SetIshowMenuAd1st(false);
    menu.ShowAdd1st();
    // 200 frames are well past the two-second wait, so a closed gate asks for nothing, now or
    // later.
    Frame(200);
    EXPECT_FALSE(Active("overlay"));
    EXPECT_EQ(Skips(), 0);

    RemoteConfig::SetIshowMenuAd1st(true);
    // The scale is zero before the request is made, so the wait must run on real time to finish at
    // all.
    Time::timeScale = 0;
    menu.ShowAdd1st();
    EXPECT_TRUE(Active("overlay"));
    // Two seconds are 128 frames: at 127 nothing has been asked, and at 129 the one request has
    // gone out.
    Frame(127);
    EXPECT_EQ(Skips(), 0);
    Frame(2);
    EXPECT_EQ(Skips(), 1);
    Frame(200);
    EXPECT_TRUE(Active("overlay")) << "the overlay waits on scaled time";
    Time::timeScale = 1;
    // The overlay goes after three seconds of scaled time, 192 frames, with one to spare. None of
    // the 200 paused frames counted towards it.
    Frame(193);
    EXPECT_FALSE(Active("overlay"));

    // The fourth slot asks after the same two seconds but leaves the menu uncovered. The count
    // reaches 2 because the capture still holds the first line.
    RemoteConfig::SetIshowMenuAd4th(true);
    menu.Show4thAdd();
    EXPECT_FALSE(Active("overlay"));
    Frame(129);
    EXPECT_EQ(Skips(), 2);
}

TEST_F(MenuScreensTest, TheDelayedRequestOutlivesTheMenu) {
    RemoteConfig::SetIshowMenuAd3rd(true);
    Get<MainMenu>("menu").ShowAdd3rd();
    WriteAsset("scenes/Other.json", R"({"objects": [{"id": "other"}]})");
    // The menu is gone before a single frame of the wait has passed, yet the request is still
    // made, so the wait must not hang on the menu object.
    ASSERT_TRUE(engine->LoadSceneNow("Other"));
    Frame(130);
    EXPECT_EQ(Skips(), 1);
}

TEST_F(MenuScreensTest, LinksThatFailThePolicyAreNotOpened) {
    struct Case { const char* link; bool opened; };
    // The same link goes to both buttons, so an accepted one is opened twice and a refused one not
    // at all. The https link passes; the empty one and the javascript and file schemes do not.
    for (Case c : {Case{"https://example.com/privacy", true}, Case{"", false}, Case{"javascript:alert(1)", false},
                   Case{"file:///data/store.db", false}}) {
        UrlOpener::Clear();
        GameLinksConfig::SetPrivacyLink(c.link);
        GameLinksConfig::SetMoreGamesLink(c.link);
        Press("privacy");
        Press("more");
        EXPECT_EQ(UrlOpener::Opened().size(), c.opened ? 2u : 0u) << c.link;
    }
    UrlOpener::Clear();
    Press("rate");
    // This link comes from the scene's storeLink field, and its market scheme is accepted.
    EXPECT_EQ(UrlOpener::Opened(), std::vector<std::string>{"market://details?id=com.example.actionlevel"});
}

TEST_F(MenuScreensTest, TheModeButtonsStoreTheModeAtOnce) {
    EXPECT_EQ(ModeSelection::CurrentMode(), 0);
    Press("previous");
    // Read straight after the press, with no frame between. "Previous" stores 1 and "new" stores
    // 0, which is also the value when nothing has been chosen.
    EXPECT_EQ(PlayerPrefs::GetInt("currentMode"), 1);
    EXPECT_TRUE(Debug::Contains("previous game"));
    Press("new");
    EXPECT_EQ(ModeSelection::CurrentMode(), 0);
    EXPECT_TRUE(Debug::Contains("New game"));
}

TEST_F(MenuScreensTest, SettingsStartFromTheDefaultsAndTogglesMarkTheOffState) {
    Settings& settings = Get<Settings>("settings");
    // The slider runs from -5 to 20, so 10 is neither an end nor zero and has to come from the
    // settings.
    EXPECT_FLOAT_EQ(Get<Slider>("sens").value(), 10);
    EXPECT_FALSE(Active("soundOff"));
    EXPECT_FALSE(Active("musicOff"));

    // An icon is shown while its sound is off. Each toggle is pressed twice, which checks both
    // directions and leaves the preference as it was.
    settings.ToggleSound();
    EXPECT_FALSE(SoundManager::IsSoundEnabled());
    EXPECT_TRUE(Active("soundOff"));
    settings.ToggleSound();
    EXPECT_TRUE(SoundManager::IsSoundEnabled());
    EXPECT_FALSE(Active("soundOff"));

    AudioSource& music = Get<AudioSource>("music");
    // Started by hand, so that the toggle has something to stop; the second toggle must start it
    // again.
    music.Play();
    settings.ToggleMusic();
    EXPECT_FALSE(SoundManager::GetMusicPreference());
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(Active("musicOff"));
    settings.ToggleMusic();
    EXPECT_TRUE(SoundManager::GetMusicPreference());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(Active("musicOff"));
}

TEST_F(MenuScreensTest, TheSensitivitySliderIsStoredTruncatedTowardZero) {
    struct Case { float value; int stored; };
    // The negative values tell truncation from rounding down: -0.5 becomes 0, not -1, and -1.5
    // becomes -1, not -2. All four lie within the slider's range, so none is clamped.
    for (Case c : {Case{7.9f, 7}, Case{-0.5f, 0}, Case{-1.5f, -1}, Case{15, 15}}) {
        Get<Slider>("sens").SetValue(c.value);
        // Called by hand, since the test scene binds nothing to the slider.
        Get<Settings>("settings").ChangeSensitivity();
        EXPECT_EQ(Settings::Sensitivity(), c.stored) << c.value;
    }
}
}  // namespace

namespace {
// The level's pause panel and settings panel; their Home and Restart also resume the time
// scale, as the level binds them, so a load asked during a pause completes.
constexpr const char* kPausedLevel = R"({"objects": [
    {"id": "level.pause", "components": [{"type": "PauseAndResumegame"}]},
    {"id": "panel", "active": false},
    {"id": "bar", "parent": "panel", "components": [{"type": "Slider"}]},
    {"id": "loader", "components": [{"type": "Loading", "fields": {"slider": "bar", "LoadingPanel": "panel",
        "loadingTime": 1}}]},
    {"id": "pause", "components": [{"type": "PauseGame", "fields": {"home": "pause.home",
        "resume": "pause.resume", "restart": "pause.restart"}}]},
    {"id": "pause.home", "parent": "pause", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "level.pause", "component": "PauseAndResumegame", "method": "ResumeGame"}]}}]},
    {"id": "pause.resume", "parent": "pause", "components": [{"type": "Button"}]},
    {"id": "pause.restart", "parent": "pause", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "level.pause", "component": "PauseAndResumegame", "method": "ResumeGame"}]}}]},
    {"id": "sens", "components": [{"type": "Slider", "fields": {"maxValue": 20}}]},
    {"id": "settings", "components": [{"type": "Settings", "fields": {"SensitivitySlider": "sens"}}]},
    {"id": "settings.restart", "parent": "settings", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "level.pause", "component": "PauseAndResumegame", "method": "ResumeGame"},
        {"target": "settings", "component": "Settings", "method": "Restart"}]}}]}]})";

class PausedLevelTest : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("scenes/GamePlay.json", kPausedLevel);
        WriteAsset("scenes/MainMenu.json", R"({"objects": [{"id": "menu"}]})");
    }
    // A case that fails while paused would otherwise leave time standing still for later tests.
    void TearDown() override { Time::timeScale = 1; }
};

// The loader runs on scaled time, so at scale 0 a request alone would never finish. Each of these
// buttons is also bound to ResumeGame, which is what lets the bar fill.
TEST_F(PausedLevelTest, HomeAndRestartAskedDuringAPauseCompleteTheirLoad) {
    // The button, the scene that must be active in the end, and whether the pause panel is still
    // shown right after the press. Only Home hides it.
    struct Case { const char* button; const char* scene; bool panelStays; };
    for (Case c : {Case{"pause.home", "MainMenu", false}, Case{"pause.restart", "GamePlay", true},
                   Case{"settings.restart", "GamePlay", true}}) {
        // Loaded anew in each round, as the one before may have ended in the menu.
        ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
        Frame();
        Time::timeScale = 0;
        Debug::ClearCapture();
        ASSERT_TRUE(engine->FindById(c.button)->GetComponent<Button>()->Press());
        EXPECT_EQ(engine->FindById("pause")->activeSelf(), c.panelStays) << c.button;
        // Two frames more than the one-second load needs.
        Frame(66);
        EXPECT_EQ(engine->ActiveSceneName(), c.scene) << c.button;
        GameObject* loadingPanel = engine->FindById("panel");
        // A restart ends in a scene of the same name, so the name alone can't prove a load. The
        // request shows this panel, and it is hidden again only because the scene was rebuilt.
        // After Home it does not exist at all, hence the null check.
        EXPECT_TRUE(!loadingPanel || !loadingPanel->activeSelf()) << c.button << ": the scene was loaded anew";
    }
}
}  // namespace

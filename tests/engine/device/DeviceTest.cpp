/*
 * Checks the two ways the engine hands work to the device: opening links and starting Android
 * activities. Both are recorded in static lists instead of reaching a real device, so tests act
 * and then read the record. For links, the policy function and the opener are run on the same text
 * and have to agree.
 */
#include <gmock/gmock.h>

#include "engine/Application.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/UrlOpener.h"
#include "engine/device/UrlPolicy.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {
class Device : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
};
}  // namespace

TEST_F(Device, OnlyAbsoluteHttpHttpsAndStoreLinksAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    for (Case c : {
             Case{"https://example.com/privacy", true},
             Case{"http://example.com", true},
             Case{"HTTPS://Example.com/a?b=1&c=2#top", true},
             Case{"market://details?id=com.example.game", true},
             Case{"https://play.google.com/store/apps/details?id=com.example.game", true},
             Case{"", false},
             Case{"example.com/privacy", false},
             Case{"/privacy", false},
             Case{"https:example.com", false},
             Case{"https://", false},
             Case{"market://", false},
             Case{"file:///etc/passwd", false},
             Case{"javascript:alert(1)", false},
             Case{"intent://scan/#Intent;scheme=zxing;end", false},
             Case{"https://example.com/; rm -rf ~", false},
             Case{"https://example.com/`reboot`", false},
             Case{"https://example.com/a|sh", false},
             Case{"https://example.com/\nhttps://evil.example", false},
         }) {
        // Both records are emptied for each row, so one log line and at most one opened link
        // belong to this url alone.
        UrlOpener::Clear();
        Debug::ClearCapture();
        Application::OpenURL(c.url);
        EXPECT_EQ(IsOpenableUrl(c.url), c.opened) << c.url;
        // An accepted link is recorded exactly as given: the row with upper-case HTTPS keeps its
        // spelling.
        EXPECT_EQ(UrlOpener::Opened(), c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
        ASSERT_EQ(Debug::Lines().size(), 1u) << c.url;
        EXPECT_EQ(Debug::Lines()[0].level, c.opened ? LogLevel::Info : LogLevel::Warning) << c.url;
    }
    // Reads the warning of the table's last row, which is still captured. The line break is
    // written as \x0a, so the message stays on one line.
    EXPECT_TRUE(Debug::Contains("'https://example.com/\\x0ahttps://evil.example' is not an absolute http"));
}

TEST_F(Device, TheAndroidBridgeRecordsStartedActivitiesAndFailsWhenToldTo) {
    AndroidBridge::StartActivity("android.settings.WIFI_SETTINGS");
    AndroidBridge::FailWith("no activity");
    EXPECT_THROW(AndroidBridge::StartActivity("android.settings.WIFI_SETTINGS"), AndroidException);
    AndroidBridge::FailWith(std::nullopt);
    AndroidBridge::StartActivity("android.settings.WIFI_SETTINGS");
    // Three starts were asked for but two are recorded: the one that threw leaves no entry.
    EXPECT_THAT(AndroidBridge::StartedActivities(),
                ElementsAre("android.settings.WIFI_SETTINGS", "android.settings.WIFI_SETTINGS"));
}

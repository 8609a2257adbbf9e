/*
 * Checks that simulation settings are read from a JSON file tolerantly, and that the files shipped
 * with the game are in order. Each bad input is written to a scratch file and loaded, then judged
 * by two things: the worst log level it caused and whether the affected settings kept their
 * defaults. The second test applies the same log check to the bundled settings and verifies the
 * presence and type of the remote configuration keys.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "services/SimulationSettings.h"
#include "tests/support/EngineFixture.h"

namespace {
// Relies on LogLevel rising from Info through Warning to Error. With nothing captured it returns
// Info, so Info means that no line was worse. It reads all captured lines, so callers clear the
// capture first.
LogLevel WorstLine() {
    LogLevel worst = LogLevel::Info;
    for (const LogLine& l : Debug::Lines()) worst = std::max(worst, l.level);
    return worst;
}
}  // namespace

TEST(SimulationSettingsFile, BadInputGivesALineAndTheDefaultsAndNeverStopsTheGame) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        LogLevel line;
        double mediationFill;
        double partnerAdSeconds;
        size_t adapters;
    };
    // Supplies the expected fallbacks, so changing a default doesn't require changing the rows.
    const SimulationSettings d;
    // A file that can't be used as a whole gives an Error, a single bad value or section only a
    // Warning. The bad values include 1.5 as a fill rate, a negative duration and an adapter
    // without a name. In the first row the list from the file replaces the default adapters, and
    // an adapter with only a name is accepted.
    const Case cases[] = {
        {"values read, unknown keys ignored",
         R"({"mediation": {"fillRate": 0.25, "colour": "red"}, "partner": {"adSeconds": 3, "adapters": [{"name": "X"}]}, "extra": 1})",
         LogLevel::Info, 0.25, 3, 1},
        {"missing file", nullptr, LogLevel::Error, d.mediation.fillRate, d.partner.adSeconds, d.partnerAdapters.size()},
        {"malformed file", R"({"mediation": )", LogLevel::Error, d.mediation.fillRate, d.partner.adSeconds, d.partnerAdapters.size()},
        {"not an object", "[]", LogLevel::Error, d.mediation.fillRate, d.partner.adSeconds, d.partnerAdapters.size()},
        {"wrong types", R"({"mediation": {"fillRate": "high"}, "partner": {"adSeconds": true, "adapters": {}}})",
         LogLevel::Warning, d.mediation.fillRate, d.partner.adSeconds, d.partnerAdapters.size()},
        {"out of range", R"({"mediation": {"fillRate": 1.5}, "partner": {"adSeconds": -1, "adapters": [{"ready": true}]}})",
         LogLevel::Warning, d.mediation.fillRate, d.partner.adSeconds, d.partnerAdapters.size()},
        {"a section of the wrong type", R"({"mediation": 3})", LogLevel::Warning, d.mediation.fillRate, d.partner.adSeconds,
         d.partnerAdapters.size()},
    };
    std::filesystem::path file = ScratchDirectory("settings") / "services.json";
    for (const Case& c : cases) {
        // Clears away the previous row's file, so that "missing file" really finds none. Removing
        // a file that isn't there is no error.
        std::filesystem::remove(file);
        if (c.text) std::ofstream(file) << c.text;
        Debug::ClearCapture();
        SimulationSettings s = SimulationSettings::Load(file);
        EXPECT_EQ(WorstLine(), c.line) << c.name;
        EXPECT_EQ(s.mediation.fillRate, c.mediationFill) << c.name;
        EXPECT_EQ(s.partner.adSeconds, c.partnerAdSeconds) << c.name;
        EXPECT_EQ(s.partnerAdapters.size(), c.adapters) << c.name;
    }
}

TEST(BundledServiceFiles, TheSettingsReadCleanAndTheConfigurationDeliversEveryKeyWithItsType) {
    Debug::ClearCapture();
    // The result is dropped on purpose; only the log lines the load leaves behind matter.
    SimulationSettings::Load(std::filesystem::path(GAME_ASSETS_DIR) / "services.json");
    EXPECT_EQ(WorstLine(), LogLevel::Info);

    // Malformed JSON makes parse throw, which fails the test before any key is looked at.
    nlohmann::json config = nlohmann::json::parse(std::ifstream(std::filesystem::path(GAME_ASSETS_DIR) / "remote-config.json"));
    // `contains` is asked first because indexing a non-const JSON object with an unknown key
    // inserts a null.
    for (const char* key :
         {"IsAdShow", "IsShowMenuAd1st", "IshowMenuAd2nd", "IshowMenuAd3rd", "IshowMenuAd4th", "MainMenu2ndMedAppOpen",
          "ShowPartner3rdAd", "showPartner4thAd", "isShowAppOpen", "MainMenu1stPartnerAd", "MainMenu2ndPartnerAd",
          "ShowSelections", "HideAllLoadingAfterOneTimeShow", "ShowAlternativeIntersitial", "MedBanner1",
          "AdBannerAdaptive", "MedBanner2", "AdMrec", "PartnerFirsAppOpen", "IsShowAppOpenOnClose",
          "IsShowAppOpenOnPartnerIntersitialClose", "PartnerSecondAppOpen", "showMedAppOpenOnPartnerClose"})
        EXPECT_TRUE(config.contains(key) && config[key].is_boolean()) << key;
    // Must be written as an integer: 30 passes, 30.0 is parsed as a floating-point number and
    // fails. A missing key yields null and fails too.
    EXPECT_TRUE(config["AdsBrakeTime"].is_number_integer());
    for (const char* key : {"moregamelink", "privacylink", "someKey"})
        EXPECT_TRUE(config.contains(key) && config[key].is_string()) << key;
}

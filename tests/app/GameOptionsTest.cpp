/*
 * Checks command-line parsing from both ends: bad values must throw OptionError with a short
 * message, and good values must reach GameOptions without loss. Both tests go through Parse, which
 * turns a list of strings into the argc and argv that a main function gets. The first test runs a
 * table of wrong arguments and compares how each message begins. The second reads the fields back,
 * then parses an empty command line to see the defaults.
 */
#include "app/GameOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {
GameOptions Parse(std::vector<std::string> args) {
    // Puts a program name at index 0, where main has it, so the first real option sits at index 1.
    args.insert(args.begin(), "game");
    std::vector<const char*> argv;
    // The pointers refer to the strings inside args, so args must not change between here and the
    // parse.
    for (const std::string& a : args) argv.push_back(a.c_str());
    return ParseGameOptions(static_cast<int>(argv.size()), argv.data());
}
}  // namespace

TEST(GameOptions, ABadValueGetsOneShortLineNamingTheOptionAndItsRange) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--seconds", "nan"}, "--seconds: 'nan' is not a number above 0 up to 1000000"},
        {{"--seconds", "1e300"}, "--seconds: '1e300' is not a number above 0 up to 1000000"},
        {{"--seconds", "0"}, "--seconds: '0' is not a number above 0"},
        {{"--seconds", std::string(300, '9')}, "--seconds: '9999999999999999999999999999999999999999...' is not"},
        {{"--fill-rate", "nan"}, "--fill-rate: 'nan' is not a number from 0 to 1"},
        {{"--ad-seconds", "inf"}, "--ad-seconds: 'inf' is not a number from 0 to 3600"},
        {{"--load-seconds", "-1"}, "--load-seconds: '-1' is not a number from 0 to 3600"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is not a whole number"},
        {{"--fps", "5x"}, "--fps: '5x' is not a whole number from 1 to 1000"},
        {{"--memory-mb", "-5"}, "--memory-mb: '-5' is not a whole number from 1 to 1048576"},
        {{"--log", "--seconds", "5"}, "--log: needs a value"},
        {{"--scene", "--offline"}, "--scene: needs a value"},
        {{"--scene", "../outside"}, "--scene: '../outside' is not a scene name"},
        {{"--assets", "/no/such/folder"}, "--assets: '/no/such/folder' is not a folder"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.args);
            ADD_FAILURE() << "accepted: " << c.args.front() << " " << c.args.back().substr(0, 40);
        } catch (const OptionError& e) {
            std::string message = e.what();
            // Position 0 means the message must start with the expected text, so a row may leave
            // out the end, as the one for 0 seconds does. The row with 300 nines expects the value
            // cut short, which keeps the message within the limit below.
            EXPECT_EQ(message.find(c.message), 0u) << message;
            EXPECT_LE(message.size(), 120u) << message;
        }
    }
}

TEST(GameOptions, GoodValuesAreTakenWhole) {
    const std::filesystem::path assets = ScratchDirectory("assets");
    GameOptions o = Parse({"--seconds", "2.5", "--fps", "60", "--seed", "18446744073709551615", "--scene", "GamePlay",
                           "--assets", assets.string(), "--fill-rate", "0", "--offline"});
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.fps, 60);
    // This is 2^64 - 1, the largest 64-bit unsigned value; one more is refused in the table above
    // instead of wrapping to 0.
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(o.scene, "GamePlay");
    EXPECT_EQ(o.assets, assets);
    EXPECT_EQ(o.fillRate, 0.0);
    EXPECT_FALSE(o.adSeconds);
    EXPECT_TRUE(o.offline);

    GameOptions defaults = Parse({});
    EXPECT_FALSE(defaults.seconds);
    EXPECT_EQ(defaults.scene, "Splash");
    EXPECT_EQ(defaults.assets, std::filesystem::path(GAME_ASSETS_DIR));
}

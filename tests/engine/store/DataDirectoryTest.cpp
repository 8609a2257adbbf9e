/*
 * Checks which source decides the data directory: the option first, then GAME_DATA_DIR,
 * XDG_DATA_HOME and HOME, and last a folder under the current one. One table drives the test, and
 * each row sets all three variables before resolving, so nothing leaks from the row before. A
 * guard object puts the real environment back at the end.
 */
#include "engine/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the variables a case needs and puts the originals back afterwards.
class Environment {
public:
    Environment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // nullopt records a variable that was not set, so that the destructor unsets it again
            // instead of leaving it empty.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~Environment() {
        for (size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], saved[i]);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // The order matters only in that saved is filled and read back by the same index.
    static constexpr const char* kNames[] = {"GAME_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
};

TEST(DataDirectoryTest, FirstSetSourceWins) {
    using Env = std::optional<std::string>;
    const Env unset;
    struct Case {
        const char* name;
        std::string option;
        Env gameDataDir, xdgDataHome, home;
        std::filesystem::path expected;
    };
    // Empty values count as unset, and a relative XDG_DATA_HOME is passed over: "xdg" falls
    // through to HOME. A relative option, though, is kept as given.
    const std::vector<Case> cases = {
        {"option", "/opt/saves", "/env/game", "/xdg", "/home/ann", "/opt/saves"},
        {"relative option as given", "saves", "/env/game", "/xdg", "/home/ann", "saves"},
        {"GAME_DATA_DIR", "", "/env/game", "/xdg", "/home/ann", "/env/game"},
        {"empty GAME_DATA_DIR", "", "", "/xdg", "/home/ann", "/xdg/actionlevel"},
        {"XDG_DATA_HOME", "", unset, "/xdg", "/home/ann", "/xdg/actionlevel"},
        {"empty XDG_DATA_HOME", "", unset, "", "/home/ann", "/home/ann/.local/share/actionlevel"},
        {"relative XDG_DATA_HOME", "", unset, "xdg", "/home/ann", "/home/ann/.local/share/actionlevel"},
        {"HOME", "", unset, unset, "/home/ann", "/home/ann/.local/share/actionlevel"},
        {"empty HOME", "", unset, unset, "", "./actionlevel-data"},
        {"nothing", "", unset, unset, unset, "./actionlevel-data"},
    };
    // Must be built before the loop changes anything, since its constructor takes the snapshot.
    Environment restore;
    for (const Case& c : cases) {
        Environment::Set("GAME_DATA_DIR", c.gameDataDir);
        Environment::Set("XDG_DATA_HOME", c.xdgDataHome);
        Environment::Set("HOME", c.home);
        EXPECT_EQ(ResolveDataDirectory(c.option), c.expected) << c.name;
    }
}

}  // namespace

#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

// The command line of `game`, every value checked before anything runs.
struct GameOptions {
    std::optional<double> seconds;  // none: as long as the script asks
    int fps = 30;
    uint64_t seed = 1;
    std::string dataDir, logFile, autoplayFile;
    // Test aids for the kill tests: a trace of every save, and a SIGKILL before this frame.
    std::string saveTrace;
    std::optional<uint64_t> killAtFrame;
    std::string scene = "Splash";  // the first scene
    std::filesystem::path assets = GAME_ASSETS_DIR;
    bool offline = false;
    bool sounds = false;
    bool times = false;  // the run's clock in front of each log line
    int memoryMb = 3072;
    std::optional<double> fillRate, adSeconds, loadSeconds;
    std::string help;  // set when help was asked for: print it and stop
};

// One short line: an unknown option, a missing value, or a value out of its range.
class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `argv[0]` is the program. Throws OptionError.
GameOptions ParseGameOptions(int argc, const char* const* argv);

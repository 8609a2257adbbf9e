// The game, headless: runs from the first scene at a fixed frame rate and replays an
// autoplay script. Exit status 2 for a bad option, file or scene.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/Autoplay.h"
#include "app/GameSummary.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/audio/AudioJournal.h"
#include "engine/store/DataDirectory.h"
#include "services/Services.h"

namespace {
constexpr const char* kFirstScene = "Splash";

int Fail(const std::string& message) {
    std::cerr << "game: " << message << "\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The game, headless: plays from the first scene with an autoplay script."};
    double seconds = 0;
    int fps = 30;
    uint64_t seed = 1;
    std::string dataDir, logFile, autoplayFile, scene = kFirstScene;
    bool offline = false;
    bool sounds = false;
    int memoryMb = 3072;
    app.add_option("--seconds", seconds,
                   "Seconds of play (default: until 5 s after the script's last action, or 60 s into a wait "
                   "for a scene that does not load)")
        ->check(CLI::PositiveNumber);
    app.add_option("--fps", fps, "Frames per second of game time")->check(CLI::Range(1, 1000));
    app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--data-dir", dataDir, "Where the store and the service logs live");
    app.add_option("--log", logFile, "Also write the log to this file");
    app.add_option("--autoplay", autoplayFile, "Autoplay script (default: the bundled demo)");
    app.add_option("--scene", scene, "Scene to start in");
    app.add_flag("--offline", offline, "Start with no network");
    app.add_flag("--sounds", sounds, "Print a line for every sound that starts");
    app.add_option("--memory-mb", memoryMb, "Device memory in MB")->check(CLI::PositiveNumber);
    std::optional<double> fillRate, adSeconds, loadSeconds;
    app.add_option("--fill-rate", fillRate, "Share of ad loads that get an ad (default: assets/services.json)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--ad-seconds", adSeconds, "Seconds a full-screen ad plays")->check(CLI::Range(0.0, 3600.0));
    app.add_option("--load-seconds", loadSeconds, "Seconds an ad load takes")->check(CLI::Range(0.0, 3600.0));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    }

    std::filesystem::path assets = GAME_ASSETS_DIR;
    std::filesystem::path script = autoplayFile.empty() ? assets / "autoplay" / "demo.json" : std::filesystem::path(autoplayFile);
    std::optional<Autoplay> autoplay;
    try {
        autoplay = Autoplay::Load(script);
        autoplay->CheckScenes(assets / "scenes");
    } catch (const AutoplayError& e) {
        return Fail(e.what());
    }
    const bool timed = seconds > 0;

    std::ofstream log;
    if (!logFile.empty()) {
        log.open(logFile);
        if (!log) return Fail(fmt::format("cannot write the log file '{}'", logFile));
    }
    Debug::SetCapture(false);
    Debug::SetSink([&log](const LogLine& line) {
        std::string text = Debug::Format(line);
        std::cout << text << "\n";
        if (log) log << text << "\n";
    });

    EngineOptions options;
    options.dataDir = ResolveDataDirectory(dataDir);
    options.seed = seed;
    Engine engine(options);
    SimulationSettings network = SimulationSettings::Load(assets / "services.json");
    if (fillRate) network.SetFillRate(*fillRate);
    if (adSeconds) network.SetAdSeconds(*adSeconds);
    if (loadSeconds) network.SetLoadSeconds(*loadSeconds);
    Services::Simulate(network);
    GameSummary summary;
    if (offline) Application::internetReachability = NetworkReachability::NotReachable;
    SystemInfo::systemMemorySize = memoryMb;
    AudioJournal::printPlays = sounds;
    if (!engine.LoadSceneNow(scene)) return Fail(fmt::format("the scene '{}' could not be loaded (see the log)", scene));

    const int64_t frame = Time::ToMicros(1.0 / fps);
    int frames = 0;
    float timeScale = Time::timeScale;
    int scenesLoaded = engine.ScenesLoaded();
    auto sceneLoaded = [&] {
        Debug::Log(fmt::format("game: scene '{}' loaded", engine.ActiveSceneName()));
        autoplay->SceneLoaded(engine.ActiveSceneName(), Time::unscaledTime);
    };
    sceneLoaded();
    auto over = [&] {
        return timed ? Time::unscaledTimeMicros >= Time::ToMicros(seconds) : autoplay->Finished(Time::unscaledTime);
    };
    while (!engine.QuitRequested() && !over()) {
        autoplay->RunDue(Time::unscaledTime);
        if (engine.QuitRequested()) break;
        engine.Frame(frame);
        ++frames;
        if (engine.ScenesLoaded() != scenesLoaded) {
            scenesLoaded = engine.ScenesLoaded();
            sceneLoaded();
        }
        // The time scale is the game's pause switch; say when it moves.
        if (Time::timeScale != timeScale) {
            timeScale = Time::timeScale;
            Debug::Log(fmt::format("time scale {}", timeScale));
        }
    }
    // A script cut short by --seconds is what was asked for; one still waiting for its scene is not.
    if (std::string rest = autoplay->Unfinished(); !rest.empty()) timed ? Debug::Log(rest) : Debug::LogWarning(rest);
    engine.Quit();
    Debug::Log(summary.Text(Time::unscaledTime, frames));
    Debug::SetSink(nullptr);
    return 0;
}

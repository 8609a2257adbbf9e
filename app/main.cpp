// The game, headless: runs from the first scene at a fixed frame rate and replays an
// autoplay script. Exit status 2 for a bad option, file or scene.
#include <fmt/format.h>

#include <csignal>
#include <iostream>
#include <optional>

#include "app/Autoplay.h"
#include "app/GameOptions.h"
#include "app/GameSummary.h"
#include "app/LogFile.h"
#include "app/LogTimes.h"
#include "app/SaveTrace.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/audio/AudioJournal.h"
#include "engine/store/DataDirectory.h"
#include "services/Services.h"

namespace {
int Fail(const std::string& message) {
    std::cerr << "game: " << Debug::Escape(message) << "\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    GameOptions o;
    try {
        o = ParseGameOptions(argc, argv);
    } catch (const OptionError& e) {
        return Fail(e.what());
    }
    if (!o.help.empty()) {
        std::cout << o.help;
        return 0;
    }

    const std::filesystem::path& assets = o.assets;
    std::filesystem::path script =
        o.autoplayFile.empty() ? assets / "autoplay" / "demo.json" : std::filesystem::path(o.autoplayFile);
    std::optional<Autoplay> autoplay;
    try {
        autoplay = Autoplay::Load(script);
        autoplay->CheckScenes(assets / "scenes");
    } catch (const AutoplayError& e) {
        return Fail(e.what());
    }
    const bool timed = o.seconds.has_value();

    std::optional<LogFile> log;
    std::optional<SaveTrace> trace;  // before the engine, so it outlives the engine's last save
    try {
        if (!o.logFile.empty()) log.emplace(o.logFile);
        if (!o.saveTrace.empty()) trace.emplace(o.saveTrace);
    } catch (const LogFileError& e) {
        return Fail(e.what());
    } catch (const SaveTraceError& e) {
        return Fail(e.what());
    }
    Debug::SetCapture(false);
    Debug::SetSink([&log, &autoplay, times = o.times](const LogLine& line) {
        std::string text = times ? TimePrefix(Time::unscaledTimeMicros) + Debug::Format(line) : Debug::Format(line);
        std::cout << text << "\n";
        if (log) log->Write(text);
        autoplay->LineLogged(line.text, Time::unscaledTime);
    });
    // After the log and before the engine, so an early return never leaves the sink on a closed log.
    struct SinkReset {
        ~SinkReset() { Debug::SetSink(nullptr); }
    } sinkReset;

    EngineOptions options;
    options.assetsDir = assets;
    options.dataDir = ResolveDataDirectory(o.dataDir);
    options.seed = o.seed;
    Engine engine(options);
    if (trace && engine.HasStore()) trace->Watch(engine.Store());
    SimulationSettings network = SimulationSettings::Load(assets / "services.json");
    if (o.fillRate) network.SetFillRate(*o.fillRate);
    if (o.adSeconds) network.SetAdSeconds(*o.adSeconds);
    if (o.loadSeconds) network.SetLoadSeconds(*o.loadSeconds);
    Services::Simulate(network);
    GameSummary summary;
    if (o.offline) Application::internetReachability = NetworkReachability::NotReachable;
    SystemInfo::systemMemorySize = o.memoryMb;
    AudioJournal::printPlays = o.sounds;
    if (!engine.LoadSceneNow(o.scene)) return Fail(engine.LastLoadError());

    const int64_t frame = Time::ToMicros(1.0 / o.fps);
    int frames = 0;
    float timeScale = Time::timeScale;
    int scenesLoaded = engine.ScenesLoaded();
    auto sceneLoaded = [&] {
        Debug::Log(fmt::format("game: scene '{}' loaded", engine.ActiveSceneName()));
        autoplay->SceneLoaded(engine.ActiveSceneName(), Time::unscaledTime);
    };
    sceneLoaded();
    auto over = [&] {
        return timed ? Time::unscaledTimeMicros >= Time::ToMicros(*o.seconds) : autoplay->Finished(Time::unscaledTime);
    };
    while (!engine.QuitRequested() && !over()) {
        if (o.killAtFrame && static_cast<uint64_t>(frames) == *o.killAtFrame) std::raise(SIGKILL);
        autoplay->RunDue(Time::unscaledTime);
        if (engine.QuitRequested()) break;
        engine.Frame(frame);
        ++frames;
        summary.WatchBalance();
        if (engine.LoadsFailed() > 0) break;  // the game cannot go on without the scene it asked for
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
    if (log)
        if (std::string error = log->Close(); !error.empty()) return Fail(error);
    if (engine.LoadsFailed() > 0) return Fail(engine.LastLoadError());
    return 0;
}

/*
 * Answers cloud initialisation and configuration fetches through RemoteConfigScript after the
 * configured delays. A fetch chooses between the bundled file, the cache left by an earlier
 * successful fetch and the defaults, and each path through AnswerFetch ends in one answer, so a
 * waiting task is not left open. Subscription failures are set up at once, without a timer.
 */
#include "services/simulation/RemoteConfigSimulation.h"

#include <fmt/format.h>

#include <fstream>
#include <optional>

#include "engine/AssetFile.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "services/RemoteConfigScript.h"
#include "services/detail/SimulationState.h"

namespace detail {
namespace {
// Read from the assets directory, while the cache below is kept in the data directory.
constexpr const char* kServerFile = "remote-config.json";
constexpr const char* kCacheFile = "remote-config-cache.json";

// The values of a JSON object file, or nothing with an error line.
std::optional<nlohmann::json> ReadValues(const std::filesystem::path& file, const char* what) {
    nlohmann::json values;
    try {
        values = ReadAssetJson(file, file.string());
    } catch (const AssetFileError& e) {
        Debug::LogError(e.missing() ? fmt::format("Remote configuration: cannot read the {} '{}'", what, file.string())
                                    : fmt::format("Remote configuration: the {} {}; ignored", what, e.what()));
        return std::nullopt;
    }
    // An array or a number parses without error but holds no keys, so it counts as unusable, like
    // a broken file.
    if (!values.is_object()) {
        Debug::LogError(fmt::format("Remote configuration: the {} '{}' is not a JSON object; ignored", what,
                                    file.string()));
        return std::nullopt;
    }
    return values;
}

// Written whole or not at all, so a killed run never leaves half a cache.
void WriteCache(const std::filesystem::path& file, const nlohmann::json& values) {
    // The temporary file lies beside the cache, so the rename stays within one directory and
    // replaces the old file in one step.
    std::filesystem::path temp = file;
    temp += ".tmp";
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    {
        // The inner block closes the file before it is renamed.
        std::ofstream out(temp, std::ios::trunc);
        // Invalid UTF-8 is replaced, because dump would throw on it by default.
        out << values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushing brings out a late write error, such as a full disk, while the old cache is
        // still untouched.
        if (!out.flush()) {
            Debug::LogError(fmt::format("Remote configuration: cannot write the cache '{}'", temp.string()));
            return;
        }
    }
    std::filesystem::rename(temp, file, error);
    if (error)
        Debug::LogError(fmt::format("Remote configuration: cannot write the cache '{}': {}", file.string(),
                                    error.message()));
}

// Online the bundled file answers and refreshes the cache; offline, when that file is
// unusable or when the request fails (the settings' fetchError), the cache answers, then
// the defaults.
void AnswerFetch() {
    Engine& engine = Engine::Get();
    // Without a data directory the path stays empty, which turns off both writing and reading the
    // cache.
    std::filesystem::path cache = engine.DataDirectory().empty() ? std::filesystem::path{} : engine.DataDirectory() / kCacheFile;
    const std::string& failure = detail::Simulation().fetchError;
    if (failure.empty() && detail::Online()) {
        // If the bundled file is unusable, control falls through to the cache as if offline.
        if (auto values = ReadValues(engine.AssetsDirectory() / kServerFile, "bundled configuration")) {
            // A failed write is only logged; the fetch still delivers the remote values.
            if (!cache.empty()) WriteCache(cache, *values);
            RemoteConfigScript::CompleteFetch(ConfigOrigin::Remote, *values);
            return;
        }
    }
    std::optional<nlohmann::json> cached;
    if (!cache.empty() && std::filesystem::exists(cache)) cached = ReadValues(cache, "cached configuration");
    // A set fetchError wins even online: the bundled file is not read, and the failure carries the
    // cached values, or nothing if there are none.
    if (!failure.empty()) RemoteConfigScript::FailFetch(failure, cached);
    else if (cached) RemoteConfigScript::CompleteFetch(ConfigOrigin::Cached, *cached);
    else RemoteConfigScript::CompleteFetch(ConfigOrigin::Default);
}
}  // namespace

void SimulateCloudInitialization() {
    detail::After(detail::Simulation().cloudInitSeconds, [] {
        // Read when the timer fires, so the settings in force at that moment decide the outcome.
        const std::string& error = detail::Simulation().cloudInitError;
        if (error.empty())
            RemoteConfigScript::CompleteInitialization();
        else
            RemoteConfigScript::FailInitialization(error);
    });
}

void SimulateFetch() { detail::After(detail::Simulation().fetchSeconds, AnswerFetch); }

// Needs the settings to be stored first, as Services::Simulate does before calling it.
void SimulateSubscriptions() {
    const std::string& error = detail::Simulation().subscribeError;
    // An optional holding an empty string would still count as set, so an empty setting is passed
    // as nullopt.
    RemoteConfigScript::FailSubscriptions(error.empty() ? std::nullopt : std::optional<std::string>(error));
}
}  // namespace detail

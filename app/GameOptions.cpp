/*
 * Turns the command line into a GameOptions, with tables that pair each option with its help, its
 * limits and its target. Values are first collected as text, then converted and checked one table
 * at a time, and the first problem ends the call with an OptionError. Options that are not given
 * keep the defaults of GameOptions. A request for help returns early with the help text, before
 * any value is converted.
 */
#include "app/GameOptions.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "app/Autoplay.h"
#include "engine/SceneName.h"

namespace {
// Numbers with a range; each is read whole and a bad one names its range, not a type's limits.
struct RealOption {
    const char* name;
    const char* help;
    double min, max;
    bool aboveMin;  // min itself is refused
    std::optional<double> GameOptions::*value;
};
// Only --seconds refuses its lower limit, so 0 fails there and 0.001 passes; the other rows accept
// both ends.
const RealOption kReals[] = {
    {"--seconds",
     "Seconds of play (default: until 5 s after the script's last action, or 60 s into a wait for a scene that "
     "does not load)",
     0, Autoplay::kLongestTime, true, &GameOptions::seconds},
    {"--fill-rate", "Share of ad loads that get an ad (default: assets/services.json)", 0, 1, false,
     &GameOptions::fillRate},
    {"--ad-seconds", "Seconds a full-screen ad plays", 0, 3600, false, &GameOptions::adSeconds},
    {"--load-seconds", "Seconds an ad load takes", 0, 3600, false, &GameOptions::loadSeconds},
};

struct WholeOption {
    const char* name;
    const char* help;
    uint64_t min, max;
    // A function instead of a member pointer, since the targets differ in type. The narrowing to
    // int loses nothing: the range check runs first, and the maxima are 1000 and 1,048,576.
    void (*set)(GameOptions&, uint64_t);
};
const WholeOption kWholes[] = {
    {"--fps", "Frames per second of game time", 1, 1000,
     [](GameOptions& o, uint64_t v) { o.fps = static_cast<int>(v); }},
    {"--memory-mb", "Device memory in MB", 1, 1 << 20,
     [](GameOptions& o, uint64_t v) { o.memoryMb = static_cast<int>(v); }},
    {"--seed", "Seed of the random source", 0, std::numeric_limits<uint64_t>::max(),
     [](GameOptions& o, uint64_t v) { o.seed = v; }},
    {"--kill-at-frame", "Test aid: the game kills itself (SIGKILL) before this frame, N frames having run", 0,
     1'000'000'000, [](GameOptions& o, uint64_t v) { o.killAtFrame = v; }},
};

struct TextOption {
    const char* name;
    const char* help;
    std::string GameOptions::*value;
};
const TextOption kTexts[] = {
    {"--data-dir", "Where the store and the service logs live", &GameOptions::dataDir},
    {"--log", "Also write the log to this file", &GameOptions::logFile},
    {"--autoplay", "Autoplay script (default: the bundled demo)", &GameOptions::autoplayFile},
    {"--scene", "Scene to start in", &GameOptions::scene},
    {"--save-trace", "Test aid: write a JSON line as each save of the store starts and ends", &GameOptions::saveTrace},
};
// Handled apart from kTexts because its value must name an existing folder.
constexpr const char* kAssets = "--assets";

// A value as the message shows it: cut short, so a long one still makes one short line.
std::string Shown(const std::string& text) {
    constexpr size_t kShown = 40;
    // A text of 50 characters comes out as its first 40 and three dots.
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

// Accepts digits only, from first to last: "60" is read, while "60fps", "-1", "+60", an empty text
// and a number too large for 64 bits give no value.
std::optional<uint64_t> Whole(const std::string& text) {
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> Real(const std::string& text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", so finiteness is tested separately. A minus sign is
    // accepted here and left to the range check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}
}  // namespace

GameOptions ParseGameOptions(int argc, const char* const* argv) {
    GameOptions o;
    CLI::App app{"The game, headless: plays from the first scene with an autoplay script."};
    // Every value is taken as text and read below, where the message can stay short.
    std::map<std::string, std::string> given;
    // Each option is bound by reference to its entry, and a std::map keeps entries in place while
    // more are added. The keys also serve as the list of options that take a value, which the scan
    // before parsing relies on.
    for (const RealOption& r : kReals) app.add_option(r.name, given[r.name], r.help)->type_name("NUMBER");
    for (const WholeOption& w : kWholes) app.add_option(w.name, given[w.name], w.help)->type_name("N");
    for (const TextOption& t : kTexts) app.add_option(t.name, given[t.name], t.help)->type_name("TEXT");
    app.add_option(kAssets, given[kAssets],
                   "Folder of the scenes, prefabs and configuration (default: the built-in one)")
        ->type_name("DIR");
    // Flags write straight into the result and stay out of `given`, so one at the end of the line
    // is not reported as lacking a value.
    app.add_flag("--offline", o.offline, "Start with no network");
    app.add_flag("--sounds", o.sounds, "Print a line for every sound that starts");
    app.add_flag("--times", o.times, "Start each log line with the game time since the start, [mm:ss.mmm]");
    // An option where a value belongs means the value was left out; the parser would take the option as the value.
    for (int i = 1; i < argc; ++i)
        if (given.contains(argv[i]) && (i + 1 == argc || std::string_view(argv[i + 1]).starts_with("--")))
            throw OptionError(fmt::format("{}: needs a value", argv[i]));
    // In CLI11 the call for help is itself a ParseError, so its handler has to come first or
    // --help would end as an error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        o.help = app.help();
        return o;
    } catch (const CLI::ParseError& e) {
        throw OptionError(e.what());
    }

    // Null means the option was not given, which an empty text alone could not tell; the callers
    // then leave the default in place.
    auto value = [&](const char* name) -> const std::string* {
        if (app.get_option(name)->count() == 0) return nullptr;
        return &given[name];
    };
    for (const RealOption& r : kReals)
        if (const std::string* text = value(r.name)) {
            std::optional<double> v = Real(*text);
            // The test for a missing value comes first, as the others dereference it. For
            // --fill-rate 1.5 the message reads "--fill-rate: '1.5' is not a number from 0 to 1".
            if (!v || *v < r.min || *v > r.max || (r.aboveMin && *v == r.min))
                throw OptionError(fmt::format("{}: '{}' is not a number {} {} {} {}", r.name, Shown(*text),
                                              r.aboveMin ? "above" : "from", r.min, r.aboveMin ? "up to" : "to",
                                              r.max));
            o.*r.value = *v;
        }
    for (const WholeOption& w : kWholes)
        if (const std::string* text = value(w.name)) {
            std::optional<uint64_t> v = Whole(*text);
            if (!v || *v < w.min || *v > w.max)
                throw OptionError(
                    fmt::format("{}: '{}' is not a whole number from {} to {}", w.name, Shown(*text), w.min, w.max));
            w.set(o, *v);
        }
    for (const TextOption& t : kTexts)
        if (const std::string* text = value(t.name)) o.*t.value = *text;
    // Checked whether or not --scene was given, so the default has to be a valid name too.
    if (!IsSceneName(o.scene))
        throw OptionError(
            fmt::format("--scene: '{}' is not a scene name (a file name in the scenes folder)", Shown(o.scene)));
    if (const std::string* dir = value(kAssets)) {
        // With an error code the folder test does not throw on a path it cannot examine; it gives
        // false, and the user gets the same short message.
        std::error_code ec;
        if (!std::filesystem::is_directory(*dir, ec))
            throw OptionError(fmt::format("{}: '{}' is not a folder", kAssets, Shown(*dir)));
        o.assets = *dir;
    }
    return o;
}

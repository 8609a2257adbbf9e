/*
 * Reads a JSON script into a list of checked steps and plays them against the clock of the run.
 * Parsing refuses bad keys, kinds and ranges up front, so the playing half does not check them
 * again. That half keeps the index of the next step, the due time of the last one and, for a
 * waiting step, the moment its scene or line came. SceneLoaded and LineLogged set that moment,
 * RunDue uses it up, and Finished and Unfinished only read the state.
 */
#include "app/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/SceneName.h"
#include "engine/input/ScriptedInput.h"

using Json = nlohmann::json;

namespace {
struct KindName {
    const char* key;
    AutoplayAction::Kind kind;
};
// The key that names a kind also holds that kind's value in the script. A new kind needs a row
// here, a case in Parse and one in Perform.
constexpr KindName kKinds[] = {
    {"press", AutoplayAction::Kind::Press}, {"stick", AutoplayAction::Kind::Stick},
    {"look", AutoplayAction::Kind::Look},   {"hold", AutoplayAction::Kind::Hold},
    {"drag", AutoplayAction::Kind::Drag},   {"network", AutoplayAction::Kind::Network},
    {"focus", AutoplayAction::Kind::Focus}, {"quit", AutoplayAction::Kind::Quit},
};

// Reads typed values from one action and puts the file and action number in front of each
// complaint. It keeps a reference to the JSON, so it must not outlive the document.
class ActionReader {
public:
    ActionReader(const Json& j, std::string where) : j_(j), where_(std::move(where)) {}

    [[noreturn]] void Fail(const std::string& what) const { throw AutoplayError(fmt::format("{}: {}", where_, what)); }

    // Zero is accepted unless `positive` is set: "after": 0 means at once, while "for": 0 is
    // refused with "must be above 0".
    double Number(const char* key, bool positive) const {
        auto it = j_.find(key);
        if (it == j_.end() || !it->is_number() || !std::isfinite(it->get<double>()))
            Fail(fmt::format("\"{}\" must be a number", key));
        double v = it->get<double>();
        if (v < 0 || (positive && v <= 0)) Fail(fmt::format("\"{}\" must be {}", key, positive ? "above 0" : "0 or more"));
        if (v > Autoplay::kLongestTime) Fail(fmt::format("\"{}\" must be at most {}", key, Autoplay::kLongestTime));
        return v;
    }
    std::string String(const char* key) const {
        auto it = j_.find(key);
        // An empty text is refused partly because an empty `scene` is how a step says that it
        // waits for no scene.
        if (it == j_.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
            Fail(fmt::format("\"{}\" must be a non-empty string", key));
        return it->get<std::string>();
    }
    // Takes exactly two numbers and sets no limits on them.
    Vector2 Pair(const char* key) const {
        auto it = j_.find(key);
        if (it == j_.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            Fail(fmt::format("\"{}\" must be [x, y]", key));
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }

private:
    const Json& j_;
    std::string where_;
};

// "at" seconds since the start, or "after" seconds since the previous action or, with
// "scene", since that scene's next load or, with "log", since that line's next appearance.
void ReadTime(const Json& a, const ActionReader& r, AutoplayAction& action) {
    using From = AutoplayAction::From;
    bool at = a.contains("at");
    if (at && a.contains("after")) r.Fail("has both \"at\" and \"after\"");
    if (!at && !a.contains("after"))
        r.Fail("needs \"at\" (seconds since the start) or \"after\" (seconds since the previous action)");
    // Previous is provisional: "scene" or "log" below turns it into a wait. The "log" branch also
    // relies on this field to notice that "scene" was given too.
    action.from = at ? From::Start : From::Previous;
    if (a.contains("scene")) {
        if (at) r.Fail("\"scene\" goes with \"after\", not with \"at\"");
        action.scene = r.String("scene");
        // CheckScenes later joins this text to a folder as a file name, so it has to be a plain
        // name.
        if (!IsSceneName(action.scene)) r.Fail("\"scene\" must be a scene name (a file name in the scenes folder)");
        action.from = From::SceneLoad;
    }
    if (a.contains("log")) {
        if (at) r.Fail("\"log\" goes with \"after\", not with \"at\"");
        if (action.from == From::SceneLoad) r.Fail("has both \"scene\" and \"log\"");
        action.line = r.String("log");
        action.from = From::LogLine;
    }
    action.seconds = r.Number(at ? "at" : "after", false);
}

// Each case logs before it acts, so the step stands in the log ahead of whatever it causes.
void Perform(const AutoplayAction& a) {
    using K = AutoplayAction::Kind;
    switch (a.kind) {
        case K::Press:
            Debug::Log(fmt::format("autoplay: press '{}'", a.object));
            ScriptedInput::Press(a.object);
            break;
        case K::Stick:
            Debug::Log(fmt::format("autoplay: stick [{}, {}] for {}s", a.value.x, a.value.y, a.duration));
            ScriptedInput::Stick(a.value, a.duration);
            break;
        case K::Look:
            Debug::Log(fmt::format("autoplay: look [{}, {}] for {}s", a.value.x, a.value.y, a.duration));
            ScriptedInput::Look(a.value, a.duration);
            break;
        case K::Hold:
            Debug::Log(fmt::format("autoplay: hold '{}' for {}s", a.object, a.duration));
            ScriptedInput::Hold(a.object, a.duration);
            break;
        case K::Drag:
            Debug::Log(fmt::format("autoplay: drag [{}, {}] on '{}' for {}s", a.value.x, a.value.y, a.object, a.duration));
            ScriptedInput::Drag(a.value, a.object, a.duration);
            break;
        case K::Network:
            Debug::Log(fmt::format("autoplay: network {}", a.network));
            // The last branch stands for "local", as Parse lets no fourth word through.
            Application::internetReachability =
                a.network == "none"      ? NetworkReachability::NotReachable
                : a.network == "carrier" ? NetworkReachability::ReachableViaCarrierDataNetwork
                                         : NetworkReachability::ReachableViaLocalAreaNetwork;
            break;
        case K::Focus:
            Debug::Log(fmt::format("autoplay: focus {}", a.focus));
            Engine::Get().SetFocus(a.focus);
            break;
        case K::Quit:
            Debug::Log("autoplay: quit");
            Application::Quit();
            break;
    }
}

// Frame times are whole microseconds; this absorbs their rounding as seconds.
constexpr double kSlack = 1e-9;
}  // namespace

Autoplay Autoplay::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw AutoplayError(fmt::format("{}: cannot read the autoplay script", file.string()));
    std::stringstream text;
    // An empty file gives an empty text, which Parse then refuses as not valid JSON.
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

Autoplay Autoplay::Parse(const std::string& text, const std::string& file) {
    // With the third argument false a syntax error gives a discarded value instead of an
    // exception, so the message can name the file.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw AutoplayError(fmt::format("{}: not valid JSON", file));
    // The order of the tests matters: `doc` is not const, and indexing it by a missing key would
    // add that key.
    if (!doc.is_object() || !doc.contains("actions") || !doc["actions"].is_array())
        throw AutoplayError(fmt::format("{}: an autoplay script is {{\"actions\": [...]}}", file));
    Autoplay script;
    script.file_ = file;
    double earliest = 0;  // the previous action's time, or the least it can be after a wait for a scene
    const Json& actions = doc["actions"];
    for (size_t i = 0; i < actions.size(); ++i) {
        const Json& a = actions[i];
        // Built before the object check so that even that message can name the action. Actions are
        // counted from 0.
        ActionReader r(a, fmt::format("{}: action {}", file, i));
        if (!a.is_object()) r.Fail("each action must be a JSON object");
        AutoplayAction action;
        ReadTime(a, r, action);
        // The loop does not stop at the first match, so that a second kind in the same action is
        // reported rather than ignored.
        const KindName* kind = nullptr;
        for (const KindName& k : kKinds)
            if (a.contains(k.key)) {
                if (kind) r.Fail(fmt::format("has both \"{}\" and \"{}\"", kind->key, k.key));
                kind = &k;
            }
        if (!kind) r.Fail("needs one of press, stick, look, hold, drag, network, focus, quit");
        action.kind = kind->kind;
        using K = AutoplayAction::Kind;
        bool timed = action.kind == K::Stick || action.kind == K::Look || action.kind == K::Hold || action.kind == K::Drag;
        // A misspelt or misplaced key stops the load instead of being dropped: "for" on a press
        // and "on" outside a drag are both refused. "comment" may stand in any action.
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string& key = it.key();
            bool known = key == "at" || key == "after" || key == "scene" || key == "log" || key == kind->key || key == "comment" ||
                         (timed && key == "for") || (action.kind == K::Drag && key == "on");
            if (!known) r.Fail(fmt::format("unknown key \"{}\" for a {} action", key, kind->key));
        }
        switch (action.kind) {
            case K::Press: action.object = r.String("press"); break;
            case K::Stick:
            case K::Look:
                action.value = r.Pair(kind->key);
                action.duration = static_cast<float>(r.Number("for", true));
                break;
            case K::Hold:
                action.object = r.String("hold");
                action.duration = static_cast<float>(r.Number("for", true));
                break;
            case K::Drag:
                action.value = r.Pair("drag");
                action.object = r.String("on");
                action.duration = static_cast<float>(r.Number("for", true));
                break;
            case K::Network:
                action.network = r.String("network");
                if (action.network != "none" && action.network != "carrier" && action.network != "local")
                    r.Fail("\"network\" must be \"none\", \"carrier\" or \"local\"");
                break;
            case K::Focus:
                // Indexing a const object requires the key to exist; finding the kind above has
                // already proved that it does.
                if (!a["focus"].is_boolean()) r.Fail("\"focus\" must be true or false");
                action.focus = a["focus"].get<bool>();
                break;
            case K::Quit:
                // The comparison respects the JSON type, so 1 is refused as well as false.
                if (a["quit"] != true) r.Fail("\"quit\" must be true");
                break;
        }
        using From = AutoplayAction::From;
        // Equal times pass. The slack covers sums of fractions: after steps of 0.1 and 0.2 the sum
        // lies a hair above 0.3, and an "at" of 0.3 must still be accepted.
        if (action.from == From::Start && action.seconds + kSlack < earliest)
            r.Fail(fmt::format("\"at\" {} is before the previous action's time ({} at the earliest); actions run in "
                               "the order written",
                               action.seconds, earliest));
        // For a wait this is a lower bound. After "at" 3, a step 2 seconds after a scene load
        // cannot run before 5, so a following "at" 4 is refused and "at" 6 is accepted, even
        // though the scene may come later than that.
        earliest = action.from == From::Start ? action.seconds : earliest + action.seconds;
        script.actions_.push_back(action);
    }
    return script;
}

// Kept apart from Parse, which needs no scene folder. Steps that wait for no scene have an empty
// name and are passed over.
void Autoplay::CheckScenes(const std::filesystem::path& sceneDir) const {
    for (size_t i = 0; i < actions_.size(); ++i) {
        const std::string& scene = actions_[i].scene;
        if (!scene.empty() && !std::filesystem::exists(sceneDir / (scene + ".json")))
            throw AutoplayError(fmt::format("{}: action {}: waits for the scene '{}', which is not in {}", file_, i,
                                            scene, sceneDir.string()));
    }
}

void Autoplay::SceneLoaded(const std::string& name, double elapsed) {
    // Only a step that waits for a scene names one; the first such load after the step before ran counts.
    if (next_ < actions_.size() && !anchoredAt_ && actions_[next_].scene == name) anchoredAt_ = elapsed;
}

void Autoplay::LineLogged(const std::string& text, double elapsed) {
    // The test of `from` is needed because other steps have an empty `line`, which an empty log
    // line would match.
    if (next_ < actions_.size() && !anchoredAt_ && actions_[next_].from == AutoplayAction::From::LogLine &&
        actions_[next_].line == text)
        anchoredAt_ = elapsed;
}

// Needs a next step to exist; each caller checks that first.
std::optional<double> Autoplay::NextTime() const {
    const AutoplayAction& a = actions_[next_];
    switch (a.from) {
        // A wait may have outlasted the written time: if the step before ran at 9, an "at" of 6 is
        // due at 9, which keeps times from running backwards.
        case AutoplayAction::From::Start: return std::max(a.seconds, previousTime_);
        case AutoplayAction::From::Previous: return previousTime_ + a.seconds;
        case AutoplayAction::From::SceneLoad:
        case AutoplayAction::From::LogLine:
            if (anchoredAt_) return *anchoredAt_ + a.seconds;
            return std::nullopt;
    }
    return std::nullopt;
}

// Catches up within one call: with steps due at 2 and 2.01 and 2.02 seconds elapsed, both run, in
// order.
void Autoplay::RunDue(double elapsed) {
    while (next_ < actions_.size()) {
        std::optional<double> due = NextTime();
        if (!due || *due > elapsed + kSlack) return;
        // Takes the due time and not `elapsed`, so frame length adds no drift. A step due at 1.00
        // may run in the frame at 1.02, and one written 1 second after it is still due at 2.00.
        previousTime_ = *due;
        anchoredAt_.reset();
        // The index moves on before Perform is entered, and the anchor is already cleared. A scene
        // load or log line reported during the action thus counts for the next step and is not
        // wiped afterwards.
        Perform(actions_[next_++]);
    }
}

// With the last step at 12 the run ends at 17; with a wait that began after a step at 12 it ends
// at 72. Once the awaited scene or line has come, NextTime has a value and the wait limit no
// longer applies. A script without actions ends at 5.
bool Autoplay::Finished(double elapsed) const {
    if (next_ == actions_.size()) return elapsed + kSlack >= previousTime_ + kTailSeconds;
    return !NextTime() && elapsed + kSlack >= previousTime_ + kSceneWaitLimit;
}

std::string Autoplay::Unfinished() const {
    if (next_ == actions_.size()) return "";
    size_t left = actions_.size() - next_;
    // Read only after the check for an empty remainder. A wait that has been met already has a due
    // time and is reported by that.
    std::optional<double> due = NextTime();
    const AutoplayAction& a = actions_[next_];
    return fmt::format("autoplay: {} {} not run; the next {}", left, left == 1 ? "action" : "actions",
                       due ? fmt::format("is due at {:.2f}s", *due)
                       : a.from == AutoplayAction::From::LogLine
                           ? fmt::format("waits for the line '{}'", Debug::Escape(a.line))
                           : fmt::format("waits for the scene '{}' to load", a.scene));
}

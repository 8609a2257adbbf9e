/*
 * Loads an animator controller from a JSON file under "animators/" and answers the lookups and key
 * sampling that Animator needs while it plays. LoadFile checks the name and reads the file, then
 * FromJson runs Build, whose readers walk down the document and throw LoadError at the first
 * fault; FromJson turns that into an error text and a null result, so no half-built controller
 * gets out. References between parts are stored as indexes, which fixes the order of work:
 * parameters, then state names, then the states' contents, then any-state transitions. Sampling
 * relies on the key order and the time limits set up during loading.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/AssetFile.h"

namespace {
// Every malformed part of a controller file ends up as one of these, with its path.
struct LoadError {
    std::string text;
};

// An empty `where` stands for the top level of the document, so the text gets no prefix. Being
// [[noreturn]], it can close a function that returns a value, as at the end of ReadCondition.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw LoadError{where.empty() ? what : where + ": " + what};
}

// Called on an object before its fields are read. A misspelt optional key such as "lenght" would
// otherwise be ignored and its fallback used without a word.
void ExpectKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    if (!j.is_object()) Fail(where, fmt::format("expected an object, got {}", j.dump()));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; }) ==
            allowed.end())
            Fail(where, fmt::format("unknown key '{}'", it.key()));
}

// The pointer refers into `j` and lives no longer than it. A key that is present with the value
// null still gives a non-null pointer, so callers tell "absent" from "null".
const Json* Optional(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// A number a float holds (1e39 would become infinity).
bool IsFloat(const Json& v) { return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max(); }

// Just an absent key gives `fallback`; an explicit null, a string or a number too large for a
// float fails the load.
float Number(const Json& j, const char* key, float fallback, const std::string& where) {
    const Json* v = Optional(j, key);
    if (!v) return fallback;
    if (!IsFloat(*v))
        Fail(where, fmt::format("'{}' must be a number, got {}", key, v->dump()));
    return v->get<float>();
}

// Numbers are not taken as flags: 0 or 1 here is an error.
bool Flag(const Json& j, const char* key, bool fallback, const std::string& where) {
    const Json* v = Optional(j, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(where, fmt::format("'{}' must be true or false, got {}", key, v->dump()));
    return v->get<bool>();
}

// Required field: absent, of another type and empty all fail alike. Names are therefore never
// empty once loaded.
std::string Text(const Json& j, const char* key, const std::string& where) {
    const Json* v = Optional(j, key);
    if (!v || !v->is_string() || v->get_ref<const std::string&>().empty())
        Fail(where, fmt::format("'{}' must be a non-empty string", key));
    return v->get<std::string>();
}

// An absent list reads as an empty one, so callers loop without a check. The shared empty array is
// static because the result is a reference; otherwise it refers into `j`.
const Json& List(const Json& j, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    const Json* v = Optional(j, key);
    if (!v) return empty;
    if (!v->is_array()) Fail(where, fmt::format("'{}' must be an array", key));
    return *v;
}

const std::map<std::string, AnimatorParameterType>& ParameterTypes() {
    static const std::map<std::string, AnimatorParameterType> types{{"float", AnimatorParameterType::Float},
                                                                   {"int", AnimatorParameterType::Int},
                                                                   {"bool", AnimatorParameterType::Bool},
                                                                   {"trigger", AnimatorParameterType::Trigger}};
    return types;
}

// Leaves `id` unset; Build fills it in once the name is known to be new.
AnimatorParameter ReadParameter(const Json& j, const std::string& where) {
    ExpectKeys(j, {"name", "type", "default"}, where);
    AnimatorParameter p;
    p.name = Text(j, "name", where);
    std::string type = Text(j, "type", where);
    auto it = ParameterTypes().find(type);
    if (it == ParameterTypes().end()) Fail(where, fmt::format("unknown type '{}' (float, int, bool or trigger)", type));
    p.type = it->second;
    // An int default must be written as an integer: 3 fits, 3.0 does not. Bools and triggers take
    // true or false, stored as 1 or 0 because Animator keeps each parameter's value as a float.
    if (const Json* d = Optional(j, "default")) {
        bool fits = p.type == AnimatorParameterType::Float   ? IsFloat(*d)
                    : p.type == AnimatorParameterType::Int   ? d->is_number_integer() && IsFloat(*d)
                                                             : d->is_boolean();
        if (!fits) Fail(where, fmt::format("default {} does not fit a {}", d->dump(), type));
        p.defaultValue = d->is_boolean() ? (d->get<bool>() ? 1.0f : 0.0f) : d->get<float>();
    }
    return p;
}

// The parameter is stored as its index in `c.parameters`, so the parameters must all have been
// read before the first condition.
AnimatorCondition ReadCondition(const Json& j, const AnimatorController& c, const std::string& where) {
    ExpectKeys(j, {"parameter", "is", "greater", "less", "equals", "notEquals"}, where);
    std::string name = Text(j, "parameter", where);
    int index = c.FindParameter(name);
    if (index < 0) Fail(where, fmt::format("no parameter named '{}'", name));
    AnimatorParameterType type = c.parameters[static_cast<size_t>(index)].type;
    AnimatorCondition cond;
    cond.parameter = index;
    // ExpectKeys and Text have already vouched for "parameter" and the key names, so the size
    // alone counts the tests: {"parameter", "less"} has 2 keys and passes, {"parameter", "less",
    // "greater"} has 3 and fails. A trigger carries no test, hence 1.
    if (j.size() != (type == AnimatorParameterType::Trigger ? 1u : 2u))
        Fail(where, fmt::format("parameter '{}' needs exactly one test", name));
    if (type == AnimatorParameterType::Trigger) return cond;
    if (type == AnimatorParameterType::Bool) {
        if (!j.contains("is")) Fail(where, fmt::format("bool parameter '{}' is tested with \"is\"", name));
        cond.mode = Flag(j, "is", true, where) ? ConditionMode::If : ConditionMode::IfNot;
        return cond;
    }
    // "greater" and "less" serve floats and ints; the two equality tests are kept to ints, since a
    // computed float seldom hits a value exactly. Both sides of an int test go through the same
    // conversion to float, so equal ints still compare equal.
    static const std::map<std::string, ConditionMode> modes{{"greater", ConditionMode::Greater},
                                                            {"less", ConditionMode::Less},
                                                            {"equals", ConditionMode::Equals},
                                                            {"notEquals", ConditionMode::NotEqual}};
    // At most one of these keys can be present, given the size check above, so the order of the
    // map does not matter.
    for (const auto& [key, mode] : modes) {
        const Json* v = Optional(j, key.c_str());
        if (!v) continue;
        bool integerTest = mode == ConditionMode::Equals || mode == ConditionMode::NotEqual;
        if (integerTest && type != AnimatorParameterType::Int)
            Fail(where, fmt::format("\"{}\" needs an int parameter; '{}' is not one", key, name));
        if (!IsFloat(*v) || (integerTest && !v->is_number_integer()))
            Fail(where, fmt::format("\"{}\" needs a number, got {}", key, v->dump()));
        cond.mode = mode;
        cond.threshold = v->get<float>();
        return cond;
    }
    // Reached when the one test is "is", which suits bools alone.
    Fail(where, fmt::format("parameter '{}' is tested with \"greater\", \"less\", \"equals\" or \"notEquals\"", name));
}

// `key` must be present: operator[] on a const Json does not add a missing key. ReadTracks checks
// with contains() first.
Vector3 Triple(const Json& j, const char* key, const std::string& where) {
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](const Json& n) { return n.is_number() && std::isfinite(n.get<double>()); }))
        Fail(where, fmt::format("'{}' must be three numbers, got {}", key, v.dump()));
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Paths are shared by all states of the controller, in order of first use. If one state keys "Arm"
// and "Leg" they become 0 and 1, and a later state that keys "Leg" gets 1 again. Animator::Bind
// looks up each path once and keeps the transforms under these same indexes.
int PathIndex(AnimatorController& c, const std::string& path) {
    auto it = std::find(c.paths.begin(), c.paths.end(), path);
    if (it != c.paths.end()) return static_cast<int>(it - c.paths.begin());
    c.paths.push_back(path);
    return static_cast<int>(c.paths.size() - 1);
}

// Builds one track per path. Positions and rotations go to separate lists, so a key may hold
// either or both, and each list is sampled between its own neighbours.
std::vector<AnimationTrack> ReadTracks(const Json& keys, AnimatorController& c, float length,
                                       const std::string& where) {
    std::vector<AnimationTrack> tracks;
    if (!keys.is_object()) Fail(where, "'keys' must map paths to lists of keys");
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        std::string at = fmt::format("{}: keys of '{}'", where, it.key());
        if (!it->is_array() || it->empty()) Fail(at, "expected a non-empty list of keys");
        AnimationTrack track;
        track.path = PathIndex(c, it.key());
        for (size_t k = 0; k < it->size(); ++k) {
            const Json& key = (*it)[k];
            std::string one = fmt::format("{} {}", at, k);
            ExpectKeys(key, {"time", "position", "rotation"}, one);
            // A key without "time" counts as 0. The upper limit is the clip's length because
            // WritePose never samples beyond it.
            float time = Number(key, "time", 0, one);
            if (time < 0 || time > length) Fail(one, fmt::format("'time' must lie in [0, {}]", length));
            if (!key.contains("position") && !key.contains("rotation"))
                Fail(one, "a key needs a position or a rotation");
            if (key.contains("position")) track.positions.push_back({time, Triple(key, "position", one)});
            if (key.contains("rotation"))
                track.rotations.push_back({time, Quaternion::Euler(Triple(key, "rotation", one))});
        }
        // Sample searches by time and needs ascending keys, while the file may list them in any
        // order. The stable sort keeps keys of equal time in file order, which is how a pose can
        // jump at one instant.
        auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
        std::stable_sort(track.positions.begin(), track.positions.end(), byTime);
        std::stable_sort(track.rotations.begin(), track.rotations.end(), byTime);
        tracks.push_back(std::move(track));
    }
    return tracks;
}

// Needs every state's name in `c` already, as the target is stored as an index.
AnimatorTransition ReadTransition(const Json& j, const AnimatorController& c, bool fromAnyState,
                                  const std::string& where) {
    // An any-state transition may not have an exit time, so it must have a condition; a state's
    // own transition may not have "toSelf", so the flag stays false there.
    if (fromAnyState)
        ExpectKeys(j, {"to", "conditions", "duration", "toSelf"}, where);
    else
        ExpectKeys(j, {"to", "conditions", "exitTime", "duration"}, where);
    AnimatorTransition t;
    std::string to = Text(j, "to", where);
    t.target = c.FindState(to);
    if (t.target < 0) Fail(where, fmt::format("no state named '{}'", to));
    const Json& conditions = List(j, "conditions", where);
    for (size_t i = 0; i < conditions.size(); ++i)
        t.conditions.push_back(ReadCondition(conditions[i], c, fmt::format("{}: condition {}", where, i)));
    // Exit time counts in clip lengths, not seconds: with a length of 2, an exitTime of 0.5 is
    // reached after 1 second of state time. Its presence matters apart from its value, since
    // ExitReached lets a transition without one go at once.
    t.hasExitTime = j.contains("exitTime");
    t.exitTime = Number(j, "exitTime", 1, where);
    if (t.exitTime < 0) Fail(where, "'exitTime' must not be negative");
    t.duration = Number(j, "duration", 0, where);
    t.toSelf = Flag(j, "toSelf", false, where);
    // Without either it would fire every frame.
    if (!t.hasExitTime && t.conditions.empty()) Fail(where, "a transition needs a condition or an exit time");
    return t;
}

// Throws LoadError on the first fault; the unique_ptr then frees whatever had been built.
std::unique_ptr<AnimatorController> Build(const Json& json) {
    ExpectKeys(json, {"parameters", "defaultState", "states", "anyState"}, "");
    auto c = std::make_unique<AnimatorController>();
    const Json& parameters = List(json, "parameters", "");
    for (size_t i = 0; i < parameters.size(); ++i) {
        AnimatorParameter p = ReadParameter(parameters[i], fmt::format("parameter {}", i));
        if (c->FindParameter(p.name) >= 0) Fail(fmt::format("parameter {}", i), fmt::format("'{}' twice", p.name));
        // Has to be set before the push: the id lookup below and those at run time compare this
        // field.
        p.id = AnimatorParameterId(p.name);
        // Set by id, the later one could never be reached.
        if (int other = c->FindParameter(p.id); other >= 0)
            Fail(fmt::format("parameter {}", i),
                 fmt::format("'{}' has the id of '{}'; rename one", p.name, c->parameters[static_cast<size_t>(other)].name));
        c->parameters.push_back(std::move(p));
    }
    const Json& states = List(json, "states", "");
    // Animator indexes `states` with its current state without a bounds check, so an empty list
    // must not load.
    if (states.empty()) Fail("", "a controller needs at least one state");
    // Names first, so transitions may point forward.
    for (size_t i = 0; i < states.size(); ++i) {
        std::string where = fmt::format("state {}", i);
        ExpectKeys(states[i], {"name", "length", "loop", "speed", "events", "transitions", "keys"}, where);
        AnimatorState s;
        s.name = Text(states[i], "name", where);
        if (c->FindState(s.name) >= 0) Fail(where, fmt::format("'{}' twice", s.name));
        c->states.push_back(std::move(s));
    }
    // The list of states no longer grows in this loop, so the reference `s` stays valid while
    // tracks add paths to the controller.
    for (size_t i = 0; i < states.size(); ++i) {
        const Json& j = states[i];
        AnimatorState& s = c->states[i];
        std::string where = fmt::format("state '{}'", s.name);
        // Zero is refused because Animator divides the playhead by the length and wraps loops with
        // fmod.
        s.length = Number(j, "length", 1, where);
        if (s.length <= 0) Fail(where, "'length' must be above 0");
        s.loop = Flag(j, "loop", false, where);
        // A negative speed loads, but Animator::Advance counts it as 0, so the state's time stands
        // still.
        s.speed = Number(j, "speed", 1, where);
        const Json& events = List(j, "events", where);
        for (size_t e = 0; e < events.size(); ++e) {
            std::string at = fmt::format("{}: event {}", where, e);
            ExpectKeys(events[e], {"time", "method", "argument", "weight"}, at);
            AnimationEvent ev;
            ev.time = Number(events[e], "time", 0, at);
            if (ev.time < 0 || ev.time > s.length) Fail(at, fmt::format("'time' must lie in [0, {}]", s.length));
            ev.method = Text(events[e], "method", at);
            if (const Json* a = Optional(events[e], "argument")) ev.argument = *a;
            ev.weight = Number(events[e], "weight", 1, at);
            // What the receiver is handed, made once here so that firing builds no JSON. An
            // "argument" of null counts as none and sends the event's own fields. It must be built
            // before `ev` is moved from below.
            Json call = ev.argument.is_null() ? Json{{"time", ev.time}, {"method", ev.method}, {"weight", ev.weight}}
                                              : ev.argument;
            s.events.push_back({std::move(ev), std::move(call)});
        }
        // FireEvents walks the list front to back, so within one pass of the clip this order is
        // the order of the calls; events at the same time keep their file order.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.event.time < b.event.time; });
        if (const Json* keys = Optional(j, "keys")) s.tracks = ReadTracks(*keys, *c, s.length, where);
        // File order is priority: Advance takes the first transition that is due, after trying the
        // any-state ones.
        const Json& transitions = List(j, "transitions", where);
        for (size_t t = 0; t < transitions.size(); ++t)
            s.transitions.push_back(ReadTransition(transitions[t], *c, false, fmt::format("{}: transition {}", where, t)));
    }
    const Json& any = List(json, "anyState", "");
    for (size_t t = 0; t < any.size(); ++t)
        c->anyState.push_back(ReadTransition(any[t], *c, true, fmt::format("any-state transition {}", t)));
    // Left out, the field keeps its initial value. A name that is given must match a state, since
    // Animator enters this index as soon as it binds.
    if (const Json* d = Optional(json, "defaultState")) {
        if (!d->is_string()) Fail("", "'defaultState' must be a state name");
        c->defaultState = c->FindState(d->get<std::string>());
        if (c->defaultState < 0) Fail("", fmt::format("default state '{}' does not exist", d->get<std::string>()));
    }
    return c;
}

// Returns null with `error` set when the name, the file or its contents are no good.
std::unique_ptr<Asset> LoadFile(const std::filesystem::path& dir, const std::string& name, std::string& error) {
    // A name is a file name, never a path out of the folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
        error = fmt::format("'{}' is not an animator controller name", name);
        return nullptr;
    }
    // Serves both as the path below `dir` and as the label in error texts.
    std::string file = "animators/" + name + ".json";
    Json json;
    try {
        json = ReadAssetJson(dir / file, file);
    } catch (const AssetFileError& e) {
        error = e.missing() ? fmt::format("no animator controller named '{}' ({} is missing)", name, file) : e.what();
        return nullptr;
    }
    std::unique_ptr<AnimatorController> c = AnimatorController::FromJson(json, error);
    if (!c) {
        error = fmt::format("{}: {}", file, error);
        return nullptr;
    }
    // The JSON holds no name, so a controller made directly through FromJson is not given one.
    c->name = name;
    return c;
}

// The value at `time`: the nearest key outside the keyed span, `mix` between the two keys around it.
template <class V, class Mix>
V Sample(const std::vector<AnimationKey<V>>& keys, float time, Mix mix) {
    // `keys` must not be empty; WritePose checks that before it samples. These two returns also
    // cover a list with a single key.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey<V>& k) { return t < k.time; });
    // `next` is the first key later than `time` and `prev` the last one not later, so the divisor
    // is above 0 even with keys of equal time. Keys at 0, 1 and 3 sampled at 2 give prev 1, next 3
    // and a mix of (2 - 1) / (3 - 1) = 0.5.
    auto prev = next - 1;
    return mix(prev->value, next->value, (time - prev->time) / (next->time - prev->time));
}

// The constant exists to make the registration run during static initialisation.
const bool kRegistered = AssetRegistry::Register(AssetKind{"animators", &typeid(AnimatorController), LoadFile});
}  // namespace

// The unclamped blend is enough, as Sample passes a fraction from 0 up to but not including 1.
Vector3 AnimationTrack::PositionAt(float time) const {
    return Sample(positions, time, [](Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); });
}

Quaternion AnimationTrack::RotationAt(float time) const {
    return Sample(rotations, time, [](Quaternion a, Quaternion b, float t) { return Quaternion::Slerp(a, b, t); });
}

// Build refuses repeated names, so the first match is the sole one. Returns -1 when there is none,
// which callers must test before indexing.
int AnimatorController::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

// Compares ints instead of strings. Build refuses two names with the same id, so a hit is
// unambiguous.
int AnimatorController::FindParameter(int id) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

// `error` is written on failure alone. Just LoadError is caught; any other exception passes
// through to the caller.
std::unique_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, std::string& error) {
    try {
        return Build(json);
    } catch (const LoadError& e) {
        error = e.text;
        return nullptr;
    }
}

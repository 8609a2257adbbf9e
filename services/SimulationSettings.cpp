/*
 * Fills a SimulationSettings from a JSON file, starting from the struct's defaults and overwriting
 * a field only when the file holds a usable value for it. Load parses the file and walks its
 * sections; a Reader made for each section carries the dotted path, so that a warning names the
 * exact key. The Reader writes through references to the fields, so a skipped or rejected value
 * needs no further handling by its caller. The setters at the end are separate from this path and
 * store their value as given.
 */
#include "services/SimulationSettings.h"

#include <fmt/format.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/AssetFile.h"
#include "engine/Debug.h"

namespace {
using Json = nlohmann::json;
// Stands for "no upper limit": Number compares with it as with an ordinary bound, and recognises
// it to word the warning as a minimum instead of a range.
constexpr double kForever = std::numeric_limits<double>::max();

// Reads one optional setting; a value of the wrong type or out of range keeps the default.
class Reader {
public:
    // `where` is the dotted path of the object being read; it is empty at the top level.
    Reader(const std::filesystem::path& file, std::string where) : file_(file.string()), where_(std::move(where)) {}

    // Both bounds are inclusive: with the range [0, 1] a rate of 1 is taken, while 1.2 warns and
    // leaves `out` as it was.
    void Number(const Json& j, const char* key, double& out, double min, double max) const {
        auto it = j.find(key);
        if (it == j.end()) return;
        // The type test has to come first, because get<double> throws on a string or an object.
        if (!it->is_number() || it->get<double>() < min || it->get<double>() > max)
            return Warn(key, *it, max == kForever ? fmt::format("a number >= {}", min)
                                                  : fmt::format("a number in [{}, {}]", min, max));
        out = it->get<double>();
    }
    // Takes only the JSON literals; 1 or "true" in quotes gives the warning and keeps the default.
    void Bool(const Json& j, const char* key, bool& out) const {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_boolean()) return Warn(key, *it, "true or false");
        out = it->get<bool>();
    }
    void String(const Json& j, const char* key, std::string& out) const {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_string()) return Warn(key, *it, "a string");
        out = it->get<std::string>();
    }
    // The object under `key`, or null (with a warning when it is something else).
    const Json* Object(const Json& j, const char* key) const {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_object()) {
            Warn(key, *it, "an object");
            return nullptr;
        }
        // Points into `j`, so it is valid only while the parsed document lives.
        return &*it;
    }
    // Extends the path for a nested object: "partner" and "adapters[1]" give
    // "partner.adapters[1]". At the top level the key stands alone, without a leading dot.
    Reader Inside(const std::string& key) const { return Reader(file_, where_.empty() ? key : where_ + "." + key); }
    void Warn(const std::string& key, const Json& got, const std::string& expected) const {
        Debug::LogWarning(fmt::format("{}: '{}' should be {}, not {}; using the default", file_,
                                      where_.empty() ? key : where_ + "." + key, expected, got.dump()));
    }

private:
    std::string file_;
    std::string where_;
};

// `n` arrives holding its own network's defaults, so a missing fillRate stays 0.9 for mediation
// and 0.8 for the partner.
void ReadNetwork(const Reader& r, const Json& j, AdNetworkSettings& n) {
    r.Number(j, "initSeconds", n.initSeconds, 0, kForever);
    r.Number(j, "loadSeconds", n.loadSeconds, 0, kForever);
    r.Number(j, "fillRate", n.fillRate, 0, 1);
    r.Number(j, "adSeconds", n.adSeconds, 0, kForever);
    r.Bool(j, "rewardGranted", n.rewardGranted);
    r.Number(j, "revenue", n.revenue, 0, kForever);
    r.String(j, "networkName", n.networkName);
}

// Replaces the adapter list as a whole or not at all: one entry without a name string discards the
// file's list and keeps the default one. An empty array is valid and leaves no adapters.
void ReadAdapters(const Reader& r, const Json& j, std::vector<PartnerAdapterSetting>& out) {
    auto it = j.find("adapters");
    if (it == j.end()) return;
    if (!it->is_array()) return r.Warn("adapters", *it, "an array");
    std::vector<PartnerAdapterSetting> adapters;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& a = (*it)[i];
        auto name = a.is_object() ? a.find("name") : a.end();
        // The object test is repeated so that `name` is dereferenced only when it points at a real
        // member.
        if (!a.is_object() || name == a.end() || !name->is_string())
            return r.Warn(fmt::format("adapters[{}]", i), a, "an object with a \"name\" string");
        // An entry with only a name counts as ready. A wrong `ready` or `description` falls back
        // to these values and does not reject the list.
        PartnerAdapterSetting adapter{name->get<std::string>(), true, "Ready"};
        Reader inner = r.Inside(fmt::format("adapters[{}]", i));
        inner.Bool(a, "ready", adapter.ready);
        inner.String(a, "description", adapter.description);
        adapters.push_back(std::move(adapter));
    }
    out = std::move(adapters);
}
}  // namespace

SimulationSettings SimulationSettings::Load(const std::filesystem::path& file) {
    SimulationSettings s;
    Json j;
    try {
        j = ReadAssetJson(file, file.string());
    } catch (const AssetFileError& e) {
        Debug::LogError(e.missing() ? fmt::format("{}: cannot read the service settings; using the defaults", file.string())
                                    : fmt::format("{}; using the default service settings", e.what()));
        return s;
    }
    // An array or a bare number is valid JSON and gets past the parser, so it is turned away here.
    if (!j.is_object()) {
        Debug::LogError(fmt::format("{}: not a JSON object; using the default service settings", file.string()));
        return s;
    }
    Reader top(file, "");
    // A missing section is silent; one that is not an object warns once, and all its fields keep
    // their defaults.
    if (const Json* m = top.Object(j, "mediation")) {
        ReadNetwork(top.Inside("mediation"), *m, s.mediation);
        // The file keeps this key in the mediation section, but the field lies outside
        // AdNetworkSettings, which the partner network shares.
        top.Inside("mediation").Number(*m, "bannerRefreshSeconds", s.bannerRefreshSeconds, 0, kForever);
    }
    if (const Json* p = top.Object(j, "partner")) {
        ReadNetwork(top.Inside("partner"), *p, s.partner);
        ReadAdapters(top.Inside("partner"), *p, s.partnerAdapters);
    }
    top.Bool(j, "fullScreenAdsTakeFocus", s.fullScreenAdsTakeFocus);
    if (const Json* c = top.Object(j, "cloud")) {
        Reader r = top.Inside("cloud");
        r.Number(*c, "initSeconds", s.cloudInitSeconds, 0, kForever);
        r.String(*c, "initError", s.cloudInitError);
        r.Number(*c, "fetchSeconds", s.fetchSeconds, 0, kForever);
        r.String(*c, "fetchError", s.fetchError);
        r.String(*c, "subscribeError", s.subscribeError);
    }
    return s;
}

void SimulationSettings::SetFillRate(double rate) { mediation.fillRate = partner.fillRate = rate; }
void SimulationSettings::SetAdSeconds(double seconds) { mediation.adSeconds = partner.adSeconds = seconds; }
void SimulationSettings::SetLoadSeconds(double seconds) { mediation.loadSeconds = partner.loadSeconds = seconds; }

/*
 * Turns scene JSON, or a single prefab, into linked GameObjects with components and field values.
 * A Builder first flattens the input into Specs: prefab entries are expanded recursively, their
 * ids get the instance id as a prefix, and overrides are merged into copies of the JSON. Create
 * then makes the objects, links parents and reads component fields last, so a field may refer to
 * something defined further down. Input errors found on the way end the build with a SceneError.
 * The prefab asset kind is registered here too, with the checks that the expansion relies on.
 */
#include "engine/SceneLoader.h"

#include <fmt/format.h>

#include <initializer_list>
#include <set>

#include "engine/Asset.h"
#include "engine/AssetFile.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Prefab.h"
#include "engine/Schema.h"

namespace {
constexpr int kMaxPrefabDepth = 16;

// One object still to be made, after prefab expansion. The file, scope and rootLocal record where
// it came from, so that errors name the right file and references resolve inside the right
// instance.
struct Spec {
    std::string id;  // global
    Json entry;
    std::string parentId;  // global, empty for a root
    std::string file;
    std::string scope;      // prefab instance id, empty in the scene itself
    std::string rootLocal;  // the prefab root's own id inside the prefab
};

[[noreturn]] void Fail(const std::string& file, const std::string& object, const std::string& what) {
    throw SceneError(fmt::format("{}: object '{}': {}", file, object, what));
}

// Rejects unknown keys, so a misspelled one is an error instead of being silently ignored.
void CheckKeys(const Json& entry, std::initializer_list<const char*> allowed, const std::string& file,
               const std::string& object) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) Fail(file, object, fmt::format("unknown key '{}'", it.key()));
    }
}

// Maps an id written in a file to its global id. In instance "g1" of a prefab whose root is
// "body", "body" becomes "g1" and "arm" becomes "g1/arm". If "arm" is itself an instance, its
// child "hand" becomes "g1/arm/hand".
std::string Scoped(const std::string& scope, const std::string& rootLocal, const std::string& local) {
    if (scope.empty()) return local;
    return local == rootLocal ? scope : scope + "/" + local;
}

// The returned reference points into entry, so entry must outlive it and stay unmodified while it
// is used.
const std::string& RequireString(const Json& entry, const char* key, const std::string& file,
                                 const std::string& object) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        Fail(file, object, fmt::format("'{}' must be a non-empty string", key));
    return it->get_ref<const std::string&>();
}

// Serves one build: expand first, then call Create once. It keeps references to the assets and the
// id lookup, which must outlive it.
class Builder {
public:
    Builder(Assets& assets, const IdLookup& known) : assets_(assets), known_(known) {}

    void ExpandEntries(const Json& objects, const std::string& file, const std::string& scope,
                       const std::string& rootLocal, int depth) {
        if (!objects.is_array()) throw SceneError(fmt::format("{}: 'objects' must be an array", file));
        for (size_t i = 0; i < objects.size(); ++i) {
            const Json& e = objects[i];
            std::string label = fmt::format("#{}", i);
            if (!e.is_object()) Fail(file, label, "each object must be a JSON object");
            std::string local = RequireString(e, "id", file, label);
            std::string id = Scoped(scope, rootLocal, local);
            // Nested prefabs add to the same specs_, so the limit covers the expanded total and
            // not only the entries of one file.
            if (specs_.size() >= kMaxObjectsPerLoad)
                Fail(file, id, fmt::format("one load may create at most {} objects", kMaxObjectsPerLoad));
            std::string parent;
            if (e.contains("parent")) parent = Scoped(scope, rootLocal, RequireString(e, "parent", file, id));
            if (e.contains("prefab"))
                ExpandInstance(e, file, id, parent, depth);
            else
                specs_.push_back({id, e, parent, file, scope, rootLocal});
        }
    }

    void ExpandInstance(const Json& inst, const std::string& file, const std::string& id, const std::string& parent,
                        int depth) {
        CheckKeys(inst, {"id", "prefab", "name", "tag", "layer", "active", "parent", "transform", "overrides", "comment"},
                  file, id);
        const std::string& name = RequireString(inst, "prefab", file, id);
        // Entries of the scene are at depth 0, so 16 levels of prefabs pass and the 17th fails.
        // Without the limit a prefab that contains itself would recurse without end.
        if (depth >= kMaxPrefabDepth) Fail(file, id, fmt::format("prefab '{}' nests too deep (does it contain itself?)", name));
        std::string error;
        auto* prefab = dynamic_cast<Prefab*>(assets_.Find(typeid(Prefab), name, &error));
        if (!prefab) Fail(file, id, error);
        ExpandPrefab(*prefab, inst, id, parent, file, depth);
    }

    void ExpandPrefab(const Prefab& prefab, const Json& inst, const std::string& id, const std::string& parent,
                      const std::string& file, int depth) {
        // The loader of the prefab kind has checked that there is a first object with a string id,
        // so it is read here without a test.
        const Json& objects = prefab.data["objects"];
        std::string prefabFile = fmt::format("prefabs/{}.json", prefab.name);
        std::string rootLocal = objects[0]["id"].get<std::string>();
        // An index, not a pointer, because the expansion grows specs_ and may move its elements.
        size_t first = specs_.size();
        ExpandEntries(objects, prefabFile, id, rootLocal, depth + 1);
        // The first spec added is the prefab's root, also when that root is an instance of another
        // prefab: its scoped id is again the instance id. The entry is a copy, so the changes
        // below leave the prefab asset as it was.
        Spec& root = specs_[first];
        root.parentId = parent;
        for (const char* key : {"name", "tag", "layer", "active"})
            if (inst.contains(key)) root.entry[key] = inst[key];
        // Replaces the whole transform. If the prefab root has a rotation and the instance gives
        // only a position, the rotation is lost.
        if (inst.contains("transform")) root.entry["transform"] = inst["transform"];
        // Without this, MakeObject would name the object after its id.
        if (!root.entry.contains("name")) root.entry["name"] = prefab.name;
        auto overrides = inst.find("overrides");
        if (overrides == inst.end()) return;
        if (!overrides->is_object()) Fail(file, id, "'overrides' must be an object of prefab object id -> changes");
        for (auto it = overrides->begin(); it != overrides->end(); ++it) {
            // Keys are ids as seen from this prefab, so "arm/hand" reaches into a nested instance.
            // The nested instance has already applied its own overrides, so the outer ones win.
            std::string target = Scoped(id, rootLocal, it.key());
            Spec* spec = nullptr;
            // Starts at first, so an instance can change only the objects it has added itself.
            for (size_t i = first; i < specs_.size(); ++i)
                if (specs_[i].id == target) spec = &specs_[i];
            if (!spec) Fail(file, id, fmt::format("overrides: prefab '{}' has no object '{}'", prefab.name, it.key()));
            ApplyOverride(*spec, it.value(), file, id);
        }
    }

    // Merges at two levels: plain keys such as "transform" are replaced whole, while components
    // are merged field by field. Fields {"hp": 10, "speed": 2} with the change {"speed": 3} become
    // {"hp": 10, "speed": 3}.
    void ApplyOverride(Spec& spec, const Json& change, const std::string& file, const std::string& id) {
        if (!change.is_object()) Fail(file, id, "each override must be an object");
        CheckKeys(change, {"name", "tag", "layer", "active", "transform", "components"}, file, id);
        for (auto it = change.begin(); it != change.end(); ++it) {
            if (it.key() != "components") {
                spec.entry[it.key()] = it.value();
                continue;
            }
            if (!it->is_object()) Fail(file, id, "override 'components' must map a component type to fields");
            for (auto c = it->begin(); c != it->end(); ++c) {
                Json* target = FindComponentEntry(spec, c.key());
                if (!target) Fail(file, id, fmt::format("override: object '{}' has no component '{}'", spec.id, c.key()));
                if (!c->is_object()) Fail(file, id, fmt::format("override of '{}' must be an object of fields", c.key()));
                Json& fields = (*target)["fields"];
                // Indexing a missing "fields" inserts null, so a component without fields starts
                // from an empty object here.
                if (fields.is_null()) fields = Json::object();
                if (!fields.is_object())
                    Fail(spec.file, spec.id, fmt::format("component '{}', expected an object of fields, got {}", c.key(), fields.dump()));
                for (auto f = c->begin(); f != c->end(); ++f) fields[f.key()] = f.value();
            }
        }
    }

    // The prefab object's component of that type; its entries are checked as the build would.
    static Json* FindComponentEntry(Spec& spec, const std::string& type) {
        auto comps = spec.entry.find("components");
        if (comps == spec.entry.end()) return nullptr;
        if (!comps->is_array()) Fail(spec.file, spec.id, "'components' must be an array");
        for (Json& comp : *comps) {
            if (!comp.is_object()) Fail(spec.file, spec.id, "each component must be a JSON object");
            // Returns the first match: when an object has two components of one type, an override
            // reaches the first.
            if (RequireString(comp, "type", spec.file, spec.id) == type) return &comp;
        }
        return nullptr;
    }

    // Objects, their links and the field values are made in separate passes, since each pass needs
    // the previous one finished for every spec. specs_, build.objects and the indices below run in
    // parallel. On a throw, the local build is dropped with all it holds.
    SceneBuild Create(nlohmann::json settings) {
        SceneBuild build;
        build.settings = std::move(settings);
        // Reserves every id with a null object first, so a duplicate is found before anything is
        // created.
        for (const Spec& s : specs_)
            if (!build.ids.emplace(s.id, nullptr).second) Fail(s.file, s.id, "duplicate id");
        for (const Spec& s : specs_) {
            CheckKeys(s.entry, {"id", "name", "tag", "layer", "active", "parent", "transform", "components", "comment"},
                      s.file, s.id);
            build.objects.push_back(MakeObject(s));
            build.ids[s.id] = build.objects.back().get();
        }
        for (size_t i = 0; i < specs_.size(); ++i) {
            const Spec& s = specs_[i];
            GameObject* go = build.objects[i].get();
            if (s.parentId.empty()) {
                build.roots.push_back(go);
                continue;
            }
            auto p = build.ids.find(s.parentId);
            // A parent must come from this same build; the known lookup is used for field
            // references only.
            if (p == build.ids.end()) Fail(s.file, s.id, fmt::format("field 'parent': no object with id '{}'", s.parentId));
            detail::Lifecycle::Link(*go, *p->second);
        }
        for (size_t i = 0; i < specs_.size(); ++i)
            for (GameObject* g = build.objects[i]->parentObject(); g; g = g->parentObject())
                if (g == build.objects[i].get()) Fail(specs_[i].file, specs_[i].id, "its parents form a loop");
        // Points into the local result, so the resolver may use it only until Create returns.
        ids_ = &build.ids;
        for (size_t i = 0; i < specs_.size(); ++i) ApplyFields(specs_[i], *build.objects[i]);
        return build;
    }

private:
    // Looks up the names used in one spec's fields. Inside a prefab instance the instance's own
    // ids come first, so "arm" in "g1" finds "g1/arm" before a scene object called "arm".
    class Resolver : public FieldResolver {
    public:
        Resolver(Builder& b, const Spec& s) : b_(b), s_(s) {}
        GameObject* FindObject(const std::string& id) override {
            if (!s_.scope.empty())
                if (auto it = b_.ids_->find(Scoped(s_.scope, s_.rootLocal, id)); it != b_.ids_->end()) return it->second;
            if (auto it = b_.ids_->find(id); it != b_.ids_->end()) return it->second;
            // Last resort: an object from outside this build, found through the caller's lookup.
            return b_.known_(id);
        }
        // Finds components by their optional "id", and only those of this build; an unknown id
        // gives nullptr.
        Component* FindComponent(const std::string& id) override {
            if (!s_.scope.empty())
                if (auto it = b_.components_.find(Scoped(s_.scope, s_.rootLocal, id)); it != b_.components_.end())
                    return it->second;
            auto it = b_.components_.find(id);
            return it != b_.components_.end() ? it->second : nullptr;
        }
        Asset* FindAsset(const std::type_info& type, const std::string& name, std::string& error) override {
            return b_.assets_.Find(type, name, &error);
        }

    private:
        Builder& b_;
        const Spec& s_;
    };

    // Makes the object with its components attached, but leaves their fields unread: other objects
    // they may refer to do not exist yet.
    std::unique_ptr<GameObject> MakeObject(const Spec& s) {
        const Json& e = s.entry;
        std::string name = s.id;
        if (e.contains("name")) name = RequireString(e, "name", s.file, s.id);
        auto go = detail::Lifecycle::MakeObject(name);
        // Reads an optional key and turns a FieldError into a SceneError that names the file,
        // object and key. An absent key keeps the object's default.
        auto field = [&](const char* key, auto read) {
            if (!e.contains(key)) return;
            try {
                read(e[key]);
            } catch (const FieldError& err) {
                Fail(s.file, s.id, fmt::format("field '{}': {}", key, err.what()));
            }
        };
        detail::NoResolver none;
        field("tag", [&](const Json& v) { ReadValue(v, go->tag, none); });
        field("layer", [&](const Json& v) {
            ReadValue(v, go->layer, none);
            // Thrown as a FieldError so that the wrapper above adds the location.
            if (go->layer < 0 || go->layer > 31) throw FieldError("must be in 0..31");
        });
        if (e.contains("active")) {
            if (!e["active"].is_boolean()) Fail(s.file, s.id, "field 'active': expected a boolean");
            detail::Lifecycle::SetActiveFlag(*go, e["active"].get<bool>());
        }
        if (e.contains("transform")) ReadTransform(e["transform"], *go, s);
        if (e.contains("components")) {
            const Json& comps = e["components"];
            if (!comps.is_array()) Fail(s.file, s.id, "'components' must be an array");
            for (const Json& c : comps) AddComponent(c, *go, s);
        }
        return go;
    }

    // Each part is optional, and an absent one keeps what the new object already has. Values are
    // set as local ones, so they count relative to the parent linked later.
    void ReadTransform(const Json& t, GameObject& go, const Spec& s) {
        if (!t.is_object()) Fail(s.file, s.id, "'transform' must be an object");
        CheckKeys(t, {"position", "rotation", "scale"}, s.file, s.id);
        detail::NoResolver none;
        try {
            Vector3 v;
            if (t.contains("position")) {
                ReadValue(t["position"], v, none);
                go.transform().SetLocalPosition(v);
            }
            if (t.contains("rotation")) {
                ReadValue(t["rotation"], v, none);
                go.transform().SetLocalEulerAngles(v);
            }
            if (t.contains("scale")) {
                ReadValue(t["scale"], v, none);
                go.transform().SetLocalScale(v);
            }
        } catch (const FieldError& err) {
            Fail(s.file, s.id, fmt::format("transform: {}", err.what()));
        }
    }

    // Attaches the component and records its id, if any, for FindComponent. The "fields" key is
    // accepted here but read only in ApplyFields.
    void AddComponent(const Json& c, GameObject& go, const Spec& s) {
        if (!c.is_object()) Fail(s.file, s.id, "each component must be a JSON object");
        const std::string& type = RequireString(c, "type", s.file, s.id);
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "id" && it.key() != "enabled" && it.key() != "fields" &&
                it.key() != "comment")
                Fail(s.file, s.id, fmt::format("component '{}': unknown key '{}'", type, it.key()));
        const ClassInfo* info = ComponentRegistry::Find(type);
        // A registered class without a create function cannot be built from a file and is reported
        // like an unknown one.
        if (!info || !info->create) Fail(s.file, s.id, fmt::format("unknown component type '{}'", type));
        Component& comp = detail::Lifecycle::Attach(go, info->create());
        if (c.contains("id")) {
            std::string id = Scoped(s.scope, s.rootLocal, RequireString(c, "id", s.file, s.id));
            // Component ids have a map of their own, so a component may share an id with an
            // object, but not with another component of the build.
            if (!components_.emplace(id, &comp).second)
                Fail(s.file, s.id, fmt::format("component '{}': duplicate component id '{}'", type, id));
        }
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) Fail(s.file, s.id, fmt::format("component '{}', field 'enabled': expected a boolean", type));
            // For a component that is not a Behaviour the value is still checked, but has no
            // effect.
            if (auto* b = dynamic_cast<Behaviour*>(&comp)) b->SetEnabled(c["enabled"].get<bool>());
        }
    }

    void ApplyFields(const Spec& s, GameObject& go) {
        if (!s.entry.contains("components")) return;
        const Json& comps = s.entry["components"];
        // Components were attached after the transform, in file order.
        for (size_t i = 0; i < comps.size(); ++i) {
            const Json& c = comps[i];
            if (!c.contains("fields")) continue;
            // Index 0 is the transform, so file entry 0 is components()[1] and entry 2 is
            // components()[3]. Attaching in another order would give fields to the wrong
            // component.
            Component& comp = *go.components()[i + 1];
            const ClassInfo& info = *comp.Info();
            Resolver resolver(*this, s);
            try {
                // The resolver may hand out objects whose own fields are not read yet, since specs
                // are filled one after another.
                info.ReadFields(info.fromComponent(&comp), c["fields"], resolver);
            } catch (const FieldError& err) {
                Fail(s.file, s.id, fmt::format("component '{}', {}", info.name, err.what()));
            }
        }
    }

    Assets& assets_;
    const IdLookup& known_;
    std::vector<Spec> specs_;
    std::unordered_map<std::string, GameObject*>* ids_ = nullptr;
    std::unordered_map<std::string, Component*> components_;
};

// Registers the loader for prefab files. It reports failure through the error text and a null
// result instead of an exception, and ExpandInstance puts that text into its SceneError.
bool RegisterPrefabKind() {
    return AssetRegistry::Register(AssetKind{
        "prefabs", &typeid(Prefab),
        [](const std::filesystem::path& dir, const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
            std::string label = fmt::format("prefabs/{}.json", name);
            auto prefab = std::make_unique<Prefab>();
            try {
                // Names with a slash are refused before any file is read, so prefabs are found
                // directly in their directory and not below it.
                if (name.find('/') != std::string::npos) throw AssetFileError(label, true);
                prefab->data = ReadAssetJson(dir / "prefabs" / (name + ".json"), label);
            } catch (const AssetFileError& e) {
                error = e.missing() ? fmt::format("no prefab named '{}'", name) : e.what();
                return nullptr;
            }
            const Json& d = prefab->data;
            // ExpandPrefab depends on this shape: it reads the first object's id unchecked and
            // gives the root the parent of the instance. The remaining objects are checked when
            // they are expanded.
            if (!d.is_object() || !d.contains("objects") || !d["objects"].is_array() ||
                d["objects"].empty() || !d["objects"][0].is_object() || !d["objects"][0].contains("id") ||
                !d["objects"][0]["id"].is_string() || d["objects"][0].contains("parent")) {
                error = fmt::format("prefabs/{}.json: must hold \"objects\", the first one the root (an id, no parent)", name);
                return nullptr;
            }
            return prefab;
        }});
}
// Initialising this constant performs the registration.
const bool kPrefabKind = RegisterPrefabKind();
}  // namespace

SceneBuild SceneLoader::Build(Assets& assets, const IdLookup& known, const std::string& text,
                              const std::string& file) {
    Json doc;
    try {
        doc = ParseAssetJson(text, file);
    } catch (const AssetFileError& e) {
        // Rethrown as a SceneError, so the caller has one error type to handle for a bad scene.
        throw SceneError(e.what());
    }
    if (!doc.is_object() || !doc.contains("objects"))
        throw SceneError(fmt::format("{}: a scene is an object with \"objects\"", file));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "settings" && it.key() != "comment")
            throw SceneError(fmt::format("{}: unknown key '{}'", file, it.key()));
    // Settings are optional and only checked to be an object; their content goes unread into the
    // result.
    Json settings = doc.value("settings", Json::object());
    if (!settings.is_object()) throw SceneError(fmt::format("{}: 'settings' must be an object", file));
    Builder builder(assets, known);
    builder.ExpandEntries(doc["objects"], file, "", "", 0);
    return builder.Create(std::move(settings));
}

// Builds one instance at run time. The given prefab is used directly, while prefabs nested in it
// are looked up in assets.
SceneBuild SceneLoader::BuildPrefab(Assets& assets, const IdLookup& known, const Prefab& prefab,
                                    const std::string& instanceId) {
    Builder builder(assets, known);
    // Stands in for a scene entry with no changes, so the root takes the name in the prefab file
    // or else the prefab's own. With instanceId "g7" the root's id is "g7" and a child "arm"
    // becomes "g7/arm".
    Json inst = {{"id", instanceId}, {"prefab", prefab.name}};
    builder.ExpandPrefab(prefab, inst, instanceId, "", "prefabs/" + prefab.name + ".json", 0);
    return builder.Create(Json::object());
}

/*
 * Finds described classes, fields and methods by name and turns JSON into values written to live
 * objects. Reading goes from ReadFields or SetFieldByName through FindField to the reader stored
 * with the field, and a failure travels back as FieldError until a caller adds context or logs it.
 * Registered classes and parsed catalogues sit in function-local statics and last as long as the
 * process.
 */
#include "engine/Schema.h"

#include <map>
#include <mutex>

#include "engine/AssetFile.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view method) const {
    for (const MethodInfo& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

// Fields are applied one by one without rollback: when one throws, those read before it keep their
// new values. nlohmann::json iterates an object in key order, not file order. Nested objects pass
// through here again, so prefixes stack up: "field 'a': field 'b': expected a number, got true".
void ClassInfo::ReadFields(void* target, const Json& values, FieldResolver& resolver) const {
    if (!values.is_object()) detail::ThrowType("an object of fields", values);
    for (auto it = values.begin(); it != values.end(); ++it) {
        const FieldInfo* f = FindField(it.key());
        if (!f) throw FieldError(fmt::format("field '{}': {} has no such field", it.key(), name));
        try {
            f->read(target, it.value(), resolver);
        } catch (const FieldError& e) {
            throw FieldError(fmt::format("field '{}': {}", it.key(), e.what()));
        }
    }
}

namespace detail {
void ThrowType(const char* expected, const Json& got) {
    throw FieldError(fmt::format("expected {}, got {}", expected, got.dump()));
}

void ThrowRange(const Json& got) { throw FieldError(fmt::format("{} is out of range", got.dump())); }

void ExpectNumbers(const Json& j, size_t count, const char* what) {
    bool ok = j.is_array() && j.size() == count;
    // ok is tested before j[i], so a value that is no array, or has the wrong length, is never
    // indexed.
    for (size_t i = 0; ok && i < count; ++i) ok = j[i].is_number();
    if (!ok) ThrowType(what, j);
}

// Assets still resolve here, through the current engine. Without an engine `error` stays as it
// was, and ReadValue supplies its own message.
Asset* NoResolver::FindAsset(const std::type_info& type, const std::string& name, std::string& error) {
    Engine* engine = Engine::Current();
    return engine ? engine->GetAssets().Find(type, name, &error) : nullptr;
}

// The returned pointer leads into the static map. std::map nodes stay put on later inserts and
// nothing here erases them, so it remains usable after the lock is released.
const Json* FindCatalogueEntry(const std::filesystem::path& dir, const std::string& kind, const std::string& name,
                               std::string& error) {
    // Catalogues are read once per process; they are bundled data.
    static std::mutex mutex;
    static std::map<std::filesystem::path, Json> catalogues;
    std::lock_guard lock(mutex);
    std::filesystem::path file = dir / (kind + ".json");
    auto it = catalogues.find(file);
    if (it == catalogues.end()) {
        Json doc = Json::object();
        try {
            doc = ReadAssetJson(file, file.string());
        } catch (const AssetFileError& e) {
            // A missing file counts as an empty catalogue and is stored, so it is not looked for
            // again. Other read errors are not stored, and the next call tries the file anew.
            if (!e.missing()) {
                error = e.what();
                return nullptr;
            }
        }
        if (!doc.is_object()) {
            error = fmt::format("{}: not a JSON object of {} by name", file.string(), kind);
            return nullptr;
        }
        it = catalogues.emplace(file, std::move(doc)).first;
    }
    auto entry = it->second.find(name);
    if (entry == it->second.end()) {
        error = fmt::format("no {} asset named '{}'", kind, name);
        return nullptr;
    }
    return &*entry;
}
}  // namespace detail

namespace {
struct Registry {
    // Held by pointer so that what Find returns survives the vector growing.
    std::vector<std::unique_ptr<ClassInfo>> classes;
};
// Built on first call, so registrations from static initialisers work whatever order the source
// files are initialised in.
Registry& Classes() {
    static Registry r;
    return r;
}
}  // namespace

bool ComponentRegistry::Add(std::unique_ptr<ClassInfo> info) {
    Classes().classes.push_back(std::move(info));
    return true;
}

// With two classes of one name, the first registered wins.
const ClassInfo* ComponentRegistry::Find(std::string_view name) {
    for (const auto& c : Classes().classes)
        if (c->name == name) return c.get();
    return nullptr;
}

const ClassInfo* ComponentRegistry::Find(const std::type_info& type) {
    for (const auto& c : Classes().classes)
        if (*c->type == type) return c.get();
    return nullptr;
}

bool SetFieldByName(Component& component, std::string_view field, const Json& value) {
    const ClassInfo* info = component.Info();
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) {
        Debug::LogError(fmt::format("{} has no field '{}'", component.TypeName(), field));
        return false;
    }
    try {
        detail::NoResolver none;
        f->read(info->fromComponent(&component), value, none);
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("{}.{}: {}", component.TypeName(), field, e.what()));
        return false;
    }
    return true;
}

// Only an unknown method is logged here; a FieldError from reading the argument passes on to the
// caller.
bool CallMethodByName(Component& component, std::string_view method, const Json& argument) {
    const ClassInfo* info = component.Info();
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        Debug::LogError(fmt::format("{} has no method '{}' to call by name", component.TypeName(), method));
        return false;
    }
    m->call(info->fromComponent(&component), argument);
    return true;
}

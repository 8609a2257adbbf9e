/*
 * Maps JSON onto C++ objects through one description per class. A class names its fields and
 * methods in a static Describe; Schema turns each into a type-erased closure inside a ClassInfo,
 * and ReadValue picks at compile time how a field's type is read, recursing for maps, vectors and
 * nested described classes. Names of objects, components and assets go to the FieldResolver that
 * is handed down with the value. Component classes enter a process-wide registry, while InfoOf
 * builds the description of other types on first use.
 */
#pragma once
#include <fmt/format.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

using Json = nlohmann::json;

// A bad field value; the scene loader adds file, object and field to the message.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Resolves the names a field may hold while a scene, prefab or asset is read.
class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    // Implementations return nullptr when nothing has the id; ReadValue turns that into a
    // FieldError.
    virtual GameObject* FindObject(const std::string& id) = 0;
    virtual Component* FindComponent(const std::string& id) = 0;
    // On failure `error` may be filled with the reason; ReadValue falls back to a general message
    // when it is empty.
    virtual Asset* FindAsset(const std::type_info& type, const std::string& name, std::string& error) = 0;
};

struct FieldInfo {
    std::string name;
    // `target` must point to an object of the class whose Schema made this closure: it is cast
    // back from void* without a check.
    std::function<void(void* target, const Json& value, FieldResolver& resolver)> read;
};

// A method without a parameter has takesArgument false and an empty checkArgument, so look at the
// flag first: calling an empty std::function throws std::bad_function_call.
struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    std::function<void(void* target, const Json& argument)> call;
    // Throws FieldError when `argument` does not fit the parameter (checked when a scene binds it).
    std::function<void(const Json& argument)> checkArgument;
};

// The one description of a class: its fields (private ones included) and its
// name-callable methods. Serves the scene loader, bound listeners, animation events,
// delayed calls and setting a field by name.
struct ClassInfo {
    std::string name;
    const std::type_info* type = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> create;  // registered components only
    // Gives the address of the registered class as void*, which is what the field and method
    // closures expect. Passing the Component* itself would be wrong wherever the Component part
    // does not start at the object's own address. Register sets this and `create`; InfoOf leaves
    // both empty.
    void* (*fromComponent)(Component*) = nullptr;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    // Reads an object of field -> value; throws FieldError naming the field.
    void ReadFields(void* target, const Json& values, FieldResolver& resolver) const;
};

template <class T>
class Schema;

namespace detail {
// Access counts in this test: a private Describe makes it false without an error, and the class is
// then treated as undescribed.
template <class T>
concept Described = requires(Schema<T>& s) { T::Describe(s); };
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
// A type that reads itself from scene data: `static void ReadJson(const Json&, T&, FieldResolver&)`.
template <class T>
concept SelfReading = requires(const Json& j, T& out, FieldResolver& r) { T::ReadJson(j, out, r); };
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
// Depends on T, so the static_assert using it fires only when that branch is instantiated for an
// unsupported type.
template <class T>
inline constexpr bool kAlwaysFalse = false;

[[noreturn]] void ThrowType(const char* expected, const Json& got);
[[noreturn]] void ThrowRange(const Json& got);
void ExpectNumbers(const Json& j, size_t count, const char* what);

// A JSON number as T; one that T cannot hold (1e39 for a float, 2^64 - 1 for an int) is an error.
template <class T>
T NumberAs(const Json& j) {
    if constexpr (std::is_floating_point_v<T>) {
        double v = j.get<double>();
        // The negated <= also refuses NaN, which a plain > test would let through.
        if (!(std::fabs(v) <= std::numeric_limits<T>::max())) ThrowRange(j);
        return static_cast<T>(v);
    } else if (j.is_number_unsigned()) {
        // nlohmann::json stores parsed integers without a minus sign as unsigned, so only the
        // upper bound matters here: for an int8_t, 300 > 127 is refused.
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::make_unsigned_t<T>>(std::numeric_limits<T>::max())) ThrowRange(j);
        return static_cast<T>(v);
    } else {
        // Negative numbers arrive here. An unsigned T has minimum 0, so -1 is refused by the first
        // test; for an int8_t, -129 is below -128 and refused too.
        auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (std::is_signed_v<T> && v > static_cast<std::int64_t>(std::numeric_limits<T>::max())))
            ThrowRange(j);
        return static_cast<T>(v);
    }
}

// Resolves nothing: method arguments and asset fields hold plain values.
class NoResolver : public FieldResolver {
public:
    // Reading a Ref to an object or component with this resolver therefore ends in a FieldError,
    // unless the JSON is null, which just resets the Ref.
    GameObject* FindObject(const std::string&) override { return nullptr; }
    Component* FindComponent(const std::string&) override { return nullptr; }
    Asset* FindAsset(const std::type_info&, const std::string&, std::string& error) override;
};

// Declared early because ReadValue needs it before Schema and BuildInfo are defined.
template <class T>
const ClassInfo& InfoOf();

// The entry `name` of `assets/<kind>.json`, or nullptr with `error` set.
const Json* FindCatalogueEntry(const std::filesystem::path& dir, const std::string& kind, const std::string& name,
                               std::string& error);
}  // namespace detail

// Branch order matters: bool must come before the integral branch, since std::is_integral holds
// for bool, and a type with its own ReadJson is taken before the map, vector and described
// branches. Plain values, refs, maps and vectors are converted first and assigned last, so `out`
// keeps its old value when they throw. A described class is filled in place and can be left partly
// updated.
template <class T>
void ReadValue(const Json& j, T& out, FieldResolver& resolver) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) detail::ThrowType("a boolean", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        // Enums are given by number. The check covers the range of the underlying type, not
        // whether an enumerator has that value.
        if (!j.is_number_integer()) detail::ThrowType("an integer", j);
        out = static_cast<T>(detail::NumberAs<std::underlying_type_t<T>>(j));
    } else if constexpr (std::is_integral_v<T>) {
        // A number written as 1.0 is a float to nlohmann::json and is refused here, even though it
        // is whole.
        if (!j.is_number_integer()) detail::ThrowType("an integer", j);
        out = detail::NumberAs<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Integers pass as well, so 2 and 2.0 both fit a float field.
        if (!j.is_number()) detail::ThrowType("a number", j);
        out = detail::NumberAs<T>(j);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) detail::ThrowType("a string", j);
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Json>) {
        out = j;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        detail::ExpectNumbers(j, 2, "[x, y]");
        out = {detail::NumberAs<float>(j[0]), detail::NumberAs<float>(j[1])};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        detail::ExpectNumbers(j, 3, "[x, y, z]");
        out = {detail::NumberAs<float>(j[0]), detail::NumberAs<float>(j[1]), detail::NumberAs<float>(j[2])};
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        // Rotations are written as three angles; an array of four quaternion components is
        // refused.
        detail::ExpectNumbers(j, 3, "Euler angles [x, y, z]");
        out = Quaternion::Euler(detail::NumberAs<float>(j[0]), detail::NumberAs<float>(j[1]), detail::NumberAs<float>(j[2]));
    } else if constexpr (std::is_same_v<T, Color>) {
        // The length is settled here, so ExpectNumbers, given the array's own size, is left to
        // check the elements. Alpha defaults to 1: [1, 0, 0] becomes (1, 0, 0, 1).
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::ThrowType("[r, g, b] or [r, g, b, a]", j);
        detail::ExpectNumbers(j, j.size(), "[r, g, b, a]");
        out = {detail::NumberAs<float>(j[0]), detail::NumberAs<float>(j[1]), detail::NumberAs<float>(j[2]),
               j.size() == 4 ? detail::NumberAs<float>(j[3]) : 1.0f};
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        // null clears the reference, so a scene can undo one that is already set.
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_string()) detail::ThrowType("a name (string) or null", j);
        const std::string& id = j.get_ref<const std::string&>();
        if constexpr (std::is_base_of_v<Asset, Target>) {
            std::string error;
            Asset* a = resolver.FindAsset(typeid(Target), id, error);
            // The cast yields nullptr both for no asset and for an asset of another type, so both
            // end in the error below.
            Target* t = dynamic_cast<Target*>(a);
            if (!t) throw FieldError(error.empty() ? fmt::format("no asset named '{}'", id) : error);
            out = t;
        } else if constexpr (std::is_same_v<Target, GameObject>) {
            GameObject* g = resolver.FindObject(id);
            if (!g) throw FieldError(fmt::format("no object with id '{}'", id));
            out = g;
        } else if constexpr (std::is_same_v<Target, Transform>) {
            // Resolved by object id alone; the id of a component is not tried.
            GameObject* g = resolver.FindObject(id);
            if (!g) throw FieldError(fmt::format("no object with id '{}'", id));
            out = &g->transform();
        } else {
            // A component id is tried first. If it is unknown, or its component is not a Target,
            // the id is taken as an object's and that object's Target component is used.
            Target* t = dynamic_cast<Target*>(resolver.FindComponent(id));
            if (!t) {
                GameObject* g = resolver.FindObject(id);
                if (!g) throw FieldError(fmt::format("no object or component with id '{}'", id));
                t = g->GetComponent<Target>();
                if (!t) throw FieldError(fmt::format("object '{}' has no {}", id, TypeNameOf(typeid(Target))));
            }
            out = t;
        }
    } else if constexpr (detail::SelfReading<T>) {
        T::ReadJson(j, out, resolver);
    } else if constexpr (detail::IsStringMap<T>::value) {
        if (!j.is_object()) detail::ThrowType("an object of name -> value", j);
        // Filled aside and moved in at the end, so the map is replaced as a whole: keys missing
        // from the JSON disappear from `out`.
        T result;
        for (auto it = j.begin(); it != j.end(); ++it) {
            try {
                ReadValue(it.value(), result[it.key()], resolver);
            } catch (const FieldError& e) {
                throw FieldError(fmt::format("'{}': {}", it.key(), e.what()));
            }
        }
        out = std::move(result);
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) detail::ThrowType("an array", j);
        // Elements are default-constructed first and then read in place, so the element type needs
        // a default constructor. std::vector<bool> does not compile here, because its elements
        // cannot bind to T&.
        T result(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                ReadValue(j[i], result[i], resolver);
            } catch (const FieldError& e) {
                // The index goes in front of the message: for a vector of float, [1, 2, true]
                // gives "[2]: expected a number, got true".
                throw FieldError(fmt::format("[{}]: {}", i, e.what()));
            }
        }
        out = std::move(result);
    } else if constexpr (detail::Described<T>) {
        if (!j.is_object()) detail::ThrowType("an object", j);
        // Fields the JSON leaves out keep the values that `out` already has.
        detail::InfoOf<T>().ReadFields(&out, j, resolver);
    } else {
        static_assert(detail::kAlwaysFalse<T>, "this field type cannot be read from scene data");
    }
}

template <class T>
class Schema {
public:
    // Only a reference is kept, so `info` must outlive this object; the closures added to it do
    // not refer back to the Schema.
    explicit Schema(ClassInfo& info) : info_(info) {}

    // A field the scene may set; private members are fine (Describe is a member).
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    Schema& Field(const char* name, M C::*member) {
        // The pointer is cast to T, the type it was made from, and the member access then converts
        // to a base C where needed. Casting void* straight to C* could miss the base part's
        // address.
        info_.fields.push_back({name, [member](void* target, const Json& value, FieldResolver& r) {
                                    ReadValue(value, static_cast<T*>(target)->*member, r);
                                }});
        return *this;
    }

    // A method callable by name (bound listeners, animation events, delayed calls).
    template <class C>
        requires std::is_base_of_v<C, T>
    Schema& Method(const char* name, void (C::*method)()) {
        info_.methods.push_back({name, false,
                                 [method](void* target, const Json&) { (static_cast<T*>(target)->*method)(); },
                                 nullptr});
        return *this;
    }

    // std::decay_t lets a parameter such as const std::string& be read into a local std::string
    // that lives through the call. The type must be default-constructible and readable by
    // ReadValue.
    template <class C, class A>
        requires std::is_base_of_v<C, T>
    Schema& Method(const char* name, void (C::*method)(A)) {
        info_.methods.push_back({name, true,
                                 [method](void* target, const Json& arg) {
                                     std::decay_t<A> value{};
                                     detail::NoResolver none;
                                     // null stands for no argument: the method then gets the
                                     // value-initialised parameter, such as 0 for an int or an
                                     // empty string.
                                     if (!arg.is_null()) ReadValue(arg, value, none);
                                     (static_cast<T*>(target)->*method)(value);
                                 },
                                 [](const Json& arg) {
                                     // Stricter than the call itself, since null is read like any
                                     // other value: for an int parameter it throws FieldError. The
                                     // value read is discarded.
                                     std::decay_t<A> value{};
                                     detail::NoResolver none;
                                     ReadValue(arg, value, none);
                                 }});
        return *this;
    }

private:
    ClassInfo& info_;
};

namespace detail {
// A class without a usable Describe still gets a name and type but no fields, so ReadFields
// refuses every key given for it.
template <class T>
ClassInfo BuildInfo(std::string name) {
    ClassInfo info;
    info.name = std::move(name);
    info.type = &typeid(T);
    if constexpr (Described<T>) {
        Schema<T> s(info);
        T::Describe(s);
    }
    return info;
}

template <class T>
const ClassInfo& InfoOf() {
    // Built once per type, even with several threads calling, and kept for the process, so
    // references to it can be held.
    static const ClassInfo info = BuildInfo<T>(TypeNameOf(typeid(T)));
    return info;
}
}  // namespace detail

// Classes the scenes can name, by type name.
class ComponentRegistry {
public:
    template <class T>
    static bool Register(const char* name) {
        auto info = std::make_unique<ClassInfo>(detail::BuildInfo<T>(name));
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        // Captures nothing, so it converts to the plain function pointer that ClassInfo holds. The
        // result is null when the component is not a T.
        info->fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        return Add(std::move(info));
    }
    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo* Find(const std::type_info& type);

private:
    static bool Add(std::unique_ptr<ClassInfo> info);
};

// Use it at namespace scope with an unqualified class name: the name becomes both the string
// scenes use and part of a variable's name, so a::B would not compile. The variable exists to run
// Register during static initialisation.
#define REGISTER_COMPONENT(T) static const bool kRegistered_##T = ComponentRegistry::Register<T>(#T)

// Sets a described field by name, as the scene would ("_verticalVelocity", 0.0).
// Logs an error and returns false when the class has no such field or the value does not fit.
bool SetFieldByName(Component& component, std::string_view field, const Json& value);
// Calls a name-callable method; logs an error and returns false when there is none.
bool CallMethodByName(Component& component, std::string_view method, const Json& argument = nullptr);

// Makes a loader that finds the entry, creates a T and fills its described fields. `kind` is
// captured by value because the loader outlives this call. Exceptions from reading the fields
// become `error` and a null result, and the half-filled asset is dropped. For an undescribed T the
// entry need only exist; its contents are not read.
template <class T>
bool AssetRegistry::RegisterKind(const std::string& kind) {
    return Register(AssetKind{
        kind, &typeid(T),
        [kind](const std::filesystem::path& dir, const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
            const Json* entry = detail::FindCatalogueEntry(dir, kind, name, error);
            if (!entry) return nullptr;
            auto asset = std::make_unique<T>();
            asset->name = name;
            try {
                detail::NoResolver none;
                if constexpr (detail::Described<T>) detail::InfoOf<T>().ReadFields(asset.get(), *entry, none);
            } catch (const std::exception& e) {
                error = fmt::format("{}.json: asset '{}': {}", kind, name, e.what());
                return nullptr;
            }
            return asset;
        }});
}

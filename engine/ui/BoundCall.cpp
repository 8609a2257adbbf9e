/*
 * Reads a call described in JSON, checks it completely, and later performs it. ReadJson resolves
 * the object, component and method and throws FieldError for what doesn't fit, so Invoke can go
 * straight to the call. A call without a method is SetActive on the object itself.
 */
#include "engine/ui/BoundCall.h"

#include <fmt/format.h>

namespace {
// The keys a bound call may have; "comment" is accepted but not read.
const char* const kKeys[] = {"target", "component", "method", "argument", "comment"};

// The returned reference points into j and is good only as long as j is.
const std::string& RequireString(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        throw FieldError(fmt::format("'{}' must be a non-empty string", key));
    return it->get_ref<const std::string&>();
}
}  // namespace

void BoundCall::ReadJson(const Json& j, BoundCall& out, FieldResolver& resolver) {
    if (!j.is_object()) detail::ThrowType("a bound call {\"target\", \"component\", \"method\", \"argument\"}", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        // An unknown key is an error, so a misspelled "argument" is reported instead of being
        // ignored.
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) throw FieldError(fmt::format("unknown key '{}' in a bound call", it.key()));
    }
    const std::string& targetId = RequireString(j, "target");
    const std::string& methodName = RequireString(j, "method");
    GameObject* target = resolver.FindObject(targetId);
    if (!target) throw FieldError(fmt::format("no object with id '{}'", targetId));
    // Filled in locally and moved to out at the end, so out keeps its old value when something
    // below throws.
    BoundCall call;
    call.target = target;
    // A missing argument becomes null, so below it is treated the same as an explicit null.
    call.argument = j.value("argument", Json());

    if (!j.contains("component")) {
        if (methodName != "SetActive")
            throw FieldError(fmt::format("'{}' names no component; only SetActive acts on the object itself", methodName));
        if (!call.argument.is_boolean()) throw FieldError("SetActive needs a boolean 'argument'");
        call.label = fmt::format("GameObject.SetActive on '{}'", targetId);
        out = std::move(call);
        return;
    }

    const std::string& type = RequireString(j, "component");
    const ClassInfo* info = ComponentRegistry::Find(type);
    if (!info) throw FieldError(fmt::format("unknown component type '{}'", type));
    for (const auto& c : target->components())
        if (c->IsAlive() && info->fromComponent(c.get())) {
            // With several components of the type, the first live one is taken.
            call.component = c.get();
            break;
        }
    if (!call.component) throw FieldError(fmt::format("object '{}' has no {}", targetId, type));
    const MethodInfo* method = info->FindMethod(methodName);
    if (!method) throw FieldError(fmt::format("{} has no method '{}' to call by name", type, methodName));
    if (method->takesArgument) {
        if (call.argument.is_null()) throw FieldError(fmt::format("{}.{} needs an 'argument'", type, methodName));
        try {
            // Checked while reading, so a wrong argument is reported here and not at the first
            // call.
            method->checkArgument(call.argument);
        } catch (const FieldError& e) {
            // Rethrown with the type and method in front, since the inner message knows neither.
            throw FieldError(fmt::format("argument of {}.{}: {}", type, methodName, e.what()));
        }
    } else if (!call.argument.is_null()) {
        throw FieldError(fmt::format("{}.{} takes no argument", type, methodName));
    }
    call.info = info;
    call.method = method;
    call.label = fmt::format("{}.{} on '{}'", type, methodName, targetId);
    out = std::move(call);
}

void BoundCall::Invoke() const {
    GameObject& go = target.Get();
    // ReadJson leaves method null only for SetActive, after checking that the argument is a
    // boolean.
    if (!method) {
        go.SetActive(argument.get<bool>());
        return;
    }
    Component& c = component.Get();
    method->call(info->fromComponent(&c), argument);
}

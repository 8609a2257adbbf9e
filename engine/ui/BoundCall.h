#pragma once
#include <string>

#include "engine/Schema.h"

// A listener bound in the scene: `{"target": "objectId", "component": "Type", "method": "Name",
// "argument": value}`. Without a component the only method is "SetActive" (a boolean
// argument) on the target object itself. Resolved and checked when the scene is read.
struct BoundCall {
    Ref<GameObject> target;
    Ref<Component> component;             // empty for SetActive
    const ClassInfo* info = nullptr;
    const MethodInfo* method = nullptr;
    Json argument;
    std::string label;                    // "Type.Method on 'id'", for log lines

    // Throws MissingReferenceError when the target or its component is gone.
    void Invoke() const;

    static void ReadJson(const Json& j, BoundCall& out, FieldResolver& resolver);
};

/*
 * Answers questions about a component from its game object and registered class info; transform,
 * name and CompareTag need gameObject_ to be set, while DebugName falls back to the type name.
 */
#include "engine/Component.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Schema.h"

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

std::string Component::TypeName() const { return info_ ? info_->name : TypeNameOf(typeid(*this)); }

std::string Component::DebugName() const {
    return gameObject_ ? fmt::format("{} on '{}'", TypeName(), gameObject_->name) : TypeName();
}

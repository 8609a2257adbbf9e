/*
 * Records an object's death in the Life it shares with its handles, and makes type names readable.
 */
#include "engine/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

Object::~Object() { MarkDead(); }

std::string Object::DebugName() const { return TypeNameOf(typeid(*this)); }

void Object::MarkDead() {
    // An object marked dead before its destructor runs is counted once and keeps its first
    // description.
    if (!life_->alive) return;
    // Inside ~Object the virtual call reaches only Object's own DebugName, so a derived name needs
    // an earlier MarkDead.
    life_->what = DebugName();
    life_->alive = false;
    ++deaths_;
}

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // __cxa_demangle allocates with malloc; free accepts the null it returns on failure.
    std::free(name);
    return out;
}

#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace detail {
// Shared between an object and every handle to it; outlives the object.
struct Life {
    bool alive = true;
    std::string what;  // "type 'Name'", kept for the error once the object is gone
};
}  // namespace detail

// Base of everything a handle can point at: objects, components and assets.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    bool IsAlive() const { return life_->alive; }
    // How many objects have died in this process so far. While it stays the same, every
    // object last seen alive still is, so a cache of liveness checks keeps.
    static uint64_t DeathCount() { return deaths_; }
    const std::shared_ptr<detail::Life>& Life() const { return life_; }
    // "Type 'name'", for log lines.
    virtual std::string DebugName() const;

protected:
    friend class Engine;
    void MarkDead();

private:
    static inline uint64_t deaths_ = 0;
    std::shared_ptr<detail::Life> life_ = std::make_shared<detail::Life>();
};

// The readable name of a C++ type ("PlayerManager").
std::string TypeNameOf(const std::type_info& type);

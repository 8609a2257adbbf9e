#pragma once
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
    const std::shared_ptr<detail::Life>& Life() const { return life_; }
    // "Type 'name'", for log lines.
    virtual std::string DebugName() const;

protected:
    friend class Engine;
    void MarkDead();

private:
    std::shared_ptr<detail::Life> life_ = std::make_shared<detail::Life>();
};

// The readable name of a C++ type ("PlayerManager").
std::string TypeNameOf(const std::type_info& type);

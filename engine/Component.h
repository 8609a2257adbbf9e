#pragma once
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Ref.h"

class GameObject;
class Transform;
struct ClassInfo;
namespace detail {
class Lifecycle;
}

// Anything attached to a game object. Engine-owned; game code holds handles.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // The registered class name ("Laddercontroller"), or the C++ name when unregistered.
    std::string TypeName() const;
    const ClassInfo* Info() const { return info_; }
    std::string DebugName() const override;

private:
    friend class GameObject;
    friend class Engine;
    friend class detail::Lifecycle;
    GameObject* gameObject_ = nullptr;
    const ClassInfo* info_ = nullptr;
};

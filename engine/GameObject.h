/*
 * Defines the scene object, which owns its components and links to its parent and children, and
 * the searches by type over them. The searches use dynamic_cast on living components, so T may be
 * a base class, and the first match in list order wins. Activity, parent links and destruction
 * state are changed by the friend classes. The parent and child pointers own nothing: the engine's
 * list keeps the objects alive.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace detail {
class Lifecycle;
}

// A scene object: name, tag, layer, active flag, parent and ordered children, components.
class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // A new active root object in the current scene.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // The first active object with that name / tag, or nullptr.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs Awake/OnEnable/OnDisable of the subtree before it returns.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // True from Destroy on (the object is also no longer alive).
    bool IsDestroyed() const { return destroying_; }
    bool IsPersistent() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T& AddComponent();
    // Takes over ownership; the returned reference lasts until the component is destroyed and then
    // freed at the end of a frame.
    Component& AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* parentObject() const { return parent_; }
    std::string DebugName() const override;

private:
    friend class Engine;
    friend class Transform;
    friend class detail::Lifecycle;
    // Private, so objects come from the friend classes, which also set the Transform.
    GameObject() = default;

    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // The object's own switch, kept while a parent is inactive.
    bool activeSelf_ = true;
    // True only while Activate has reached the object. It starts false although activeSelf_ starts
    // true, so objects built for a scene stay silent until their roots are activated.
    bool activeInHierarchy_ = false;
    // Set on the whole subtree before any OnDestroy runs, and never cleared.
    bool destroying_ = false;
    // Read from the root; on a child it has no effect.
    bool persistent_ = false;
};

// Gone at once: handles test false, OnDisable/OnDestroy run now; freed at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
void Destroy(Ref<GameObject> object);
// Keeps the object's root (and its subtree) across scene loads.
void DontDestroyOnLoad(GameObject& object);

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- templates ----

template <class T>
T* GameObject::GetComponent() const {
    // A destroyed object's components stay listed until they are freed, so dead ones must be
    // skipped.
    for (const auto& c : components_)
        if (c->IsAlive())
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->IsAlive())
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Tested at every level, so an inactive child hides its whole subtree.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    // Depth first: with children A and B, where A has a child C, the order is this object, A, C,
    // B.
    for (GameObject* child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    // Own matches come first, then each child's subtree in child order, the same order
    // GetComponentInChildren searches.
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (GameObject* child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at this object and ignores activity, so a match on an inactive parent is returned
    // too.
    for (const GameObject* g = this; g; g = g->parent_)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T& GameObject::AddComponent() {
    // The cast is unchecked and relies on Attach returning the very component it was given.
    return static_cast<T&>(AddComponent(std::make_unique<T>()));
}

template <class T>
T* Component::GetComponent() const {
    // Defined here and not with Component, because the call needs the complete GameObject type.
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

namespace detail {
// Lets the templates below reach the engine's list without including Engine.h.
const std::vector<std::unique_ptr<GameObject>>& AllObjects();
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (const auto& g : detail::AllObjects()) {
        // includeInactive lets inactive objects in, but never dead ones.
        if (!g->IsAlive() || (!includeInactive && !g->activeInHierarchy())) continue;
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (const auto& g : detail::AllObjects()) {
        if (!g->IsAlive() || (!includeInactive && !g->activeInHierarchy())) continue;
        // Stops at the first object with a match, so the result follows the engine's object order.
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

/*
 * Connects the object API to the running engine: creation and prefab copies go to Engine, while
 * activation, attachment and destruction go through detail::Lifecycle. Lookups walk the engine's
 * object list in order and skip dead or inactive objects. Most of these calls therefore need an
 * engine to be running.
 */
#include "engine/GameObject.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Lifecycle.h"
#include "engine/Prefab.h"

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Engine::Get().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& g : Engine::Get().Objects())
        if (g->IsAlive() && g->activeInHierarchy_ && g->name == name) return g.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& g : Engine::Get().Objects())
        if (g->IsAlive() && g->activeInHierarchy_ && g->tag == tag) return g.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (const auto& g : Engine::Get().Objects())
        if (g->IsAlive() && g->activeInHierarchy_ && g->tag == tag) out.push_back(g.get());
    return out;
}

void GameObject::SetActive(bool value) {
    // Ignored once destruction has begun, so a callback cannot wake a dying object.
    if (activeSelf_ == value || destroying_) return;
    activeSelf_ = value;
    bool parentActive = !parent_ || parent_->activeInHierarchy_;
    // Under an inactive parent only the flag changes; Activate reads it when the parent wakes.
    if (!parentActive) return;
    if (value)
        detail::Lifecycle::Activate(*this);
    else
        detail::Lifecycle::Deactivate(*this);
}

bool GameObject::IsPersistent() const {
    // The flag counts on the root alone, so moving an object under another root can change the
    // answer.
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->persistent_;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    return detail::Lifecycle::Attach(*this, std::move(component));
}

std::string GameObject::DebugName() const { return fmt::format("GameObject '{}'", name); }

void Destroy(GameObject& object) { detail::Lifecycle::DestroyObject(object); }
void Destroy(Component& component) { detail::Lifecycle::DestroyComponent(component); }
// A handle whose object is gone is ignored.
void Destroy(Ref<GameObject> object) {
    if (GameObject* g = object.TryGet()) Destroy(*g);
}

void DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parentObject()) root = root->parentObject();
    detail::Lifecycle::MarkPersistent(*root);
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) { return Engine::Get().Instantiate(prefab, parent); }

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return Engine::Get().Instantiate(prefab, parent, &position, &rotation);
}

/*
 * Builds objects and attaches components by setting their fields directly, and forwards the rest
 * to the engine. Building needs no engine until a behaviour is attached to an object that is
 * active in the hierarchy.
 */
#include "engine/Lifecycle.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"

namespace detail {

std::unique_ptr<GameObject> Lifecycle::MakeObject(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject& go = *owned;
    go.name = std::move(name);
    // The transform is the first component; the component list owns it and transform_ only points
    // at it.
    auto t = std::make_unique<Transform>();
    go.transform_ = t.get();
    t->gameObject_ = &go;
    go.components_.push_back(std::move(t));
    return owned;
}

void Lifecycle::SetActiveFlag(GameObject& object, bool active) { object.activeSelf_ = active; }

// Expects a child without a parent, since no former parent's list is updated here.
void Lifecycle::Link(GameObject& child, GameObject& parent) {
    child.parent_ = &parent;
    parent.children_.push_back(&child);
}

void Lifecycle::MarkPersistent(GameObject& root) { root.persistent_ = true; }

Component& Lifecycle::Attach(GameObject& go, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = &go;
    // An info_ set beforehand is kept; otherwise the component's dynamic type is looked up.
    if (!c.info_) c.info_ = ComponentRegistry::Find(typeid(c));
    go.components_.push_back(std::move(component));
    // Waking comes last, when the component already has its object, its info and its place in the
    // list.
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && go.activeInHierarchy_) Engine::Get().AwakeAndEnable(*b);
    return c;
}

void Lifecycle::Activate(GameObject& object) { Engine::Get().Activate(object); }
void Lifecycle::Deactivate(GameObject& object) { Engine::Get().Deactivate(object); }

void Lifecycle::EnableBehaviour(Behaviour& b) {
    if (Engine* engine = Engine::Current()) engine->EnableBehaviour(b);
}

void Lifecycle::DisableBehaviour(Behaviour& b) {
    if (Engine* engine = Engine::Current()) engine->DisableBehaviour(b);
}

void Lifecycle::DestroyObject(GameObject& object) { Engine::Get().DestroyObject(object); }
void Lifecycle::DestroyComponent(Component& component) { Engine::Get().DestroyComponent(component); }
RoutineScheduler& Lifecycle::Routines() { return Engine::Get().routines_; }
InvokeScheduler& Lifecycle::Invokes() { return Engine::Get().invokes_; }

}  // namespace detail

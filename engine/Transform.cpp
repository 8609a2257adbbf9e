/*
 * Composes world poses by walking up the parents and maintains the hierarchy. World setters
 * convert to local values and go through the local setters, which take a new stamp. The links
 * themselves live in GameObject as parent_ and children_; SetParent changes both ends, restores
 * the pose if asked, and only then lets Lifecycle switch the object on or off.
 */
#include "engine/Transform.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"

namespace {
Vector3 Divide(Vector3 v, Vector3 s) {
    // A zero divisor gives 0 instead of infinity or NaN: (4, 6, 2) by (2, 0, 1) is (2, 0, 2).
    auto d = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent_;
    return p ? &p->transform() : nullptr;
}

// Each step scales, rotates and then offsets, nearest parent first. Local (1, 0, 0) under an
// unrotated parent at (5, 0, 0) with scale 2 gives (7, 0, 0).
Vector3 Transform::position() const {
    Vector3 p = localPosition_;
    for (const Transform* t = parent(); t; t = t->parent())
        p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
    return p;
}

void Transform::SetPosition(Vector3 p) {
    const Transform* t = parent();
    SetLocalPosition(t ? t->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    Quaternion r = localRotation_;
    for (const Transform* t = parent(); t; t = t->parent()) r = t->localRotation_ * r;
    return r;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* t = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(t ? Quaternion::Inverse(t->rotation()) * q : q);
}

uint64_t Transform::worldChangeStamp() const {
    uint64_t stamp = stamp_;
    for (const Transform* t = parent(); t; t = t->parent()) stamp = std::max(stamp, t->stamp_);
    return stamp;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent()) s = Vector3::Scale(t->localScale_, s);
    return s;
}

Transform::WorldPose Transform::worldPose() const {
    WorldPose w{localPosition_, localRotation_, localScale_, this, {}, Quaternion::identity()};
    for (const Transform* t = parent(); t;) {
        const Transform* up = t->parent();
        // The pose within the topmost transform is saved just before that transform is applied.
        // The steps below match those of the separate getters, which keeps the results identical.
        if (!up) {
            w.top = t;
            w.inTopPosition = w.position;
            w.inTopRotation = w.rotation;
        }
        w.position = t->localRotation_ * Vector3::Scale(t->localScale_, w.position) + t->localPosition_;
        w.rotation = t->localRotation_ * w.rotation;
        w.scale = Vector3::Scale(t->localScale_, w.scale);
        t = up;
    }
    return w;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order; an axis with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Divide(Quaternion::Inverse(rotation()) * (world - position()), lossyScale());
}

void Transform::Translate(Vector3 delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vector3 e, bool inWorldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    Quaternion q = Quaternion::Euler(e);
    if (inWorldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 f = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (f.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(f, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject();
    if (go.destroying_) return;
    if (newParent == parent()) {
        // A root that is switched on but was never activated is started by SetParent(nullptr).
        if (!newParent && !go.activeInHierarchy_ && go.activeSelf_) detail::Lifecycle::Activate(go);
        return;
    }
    // The walk begins at newParent itself, so self-parenting is refused too. A cycle would make
    // every walk up the parents endless.
    for (const Transform* p = newParent; p; p = p->parent())
        if (p == this) {
            Debug::LogError(fmt::format("Can't parent '{}' under its own child", go.name));
            return;
        }
    // Must be read before the links change, since these values are composed through the old
    // parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (GameObject* old = go.parent_) {
        auto& siblings = old->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &go), siblings.end());
    }
    go.parent_ = newParent ? &newParent->gameObject() : nullptr;
    if (go.parent_) go.parent_->children_.push_back(&go);
    Changed();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        SetLocalScale(newParent ? Divide(ws, newParent->lossyScale()) : ws);
    }
    // Comes last, so Lifecycle sees the final links and pose.
    bool nowActive = go.activeSelf_ && (!go.parent_ || go.parent_->activeInHierarchy_);
    if (nowActive != go.activeInHierarchy_) {
        if (nowActive)
            detail::Lifecycle::Activate(go);
        else
            detail::Lifecycle::Deactivate(go);
    }
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
    const auto& c = gameObject().children_;
    if (index < 0 || index >= static_cast<int>(c.size()))
        throw std::out_of_range(fmt::format("'{}' has no child {}", gameObject().name, index));
    return &c[index]->transform();
}

// An empty path returns this transform. The first child with a matching name is followed without
// backtracking: if only a second "a" holds "b", "a/b" gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* c : t->gameObject().children_)
            if (c->name == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    GameObject* p = gameObject().parent_;
    if (!p) return 0;
    auto& c = p->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), &gameObject()) - c.begin());
}

// The index counts without this object: in [A, B, C], moving A to 1 gives [B, A, C]. Roots are
// left alone.
void Transform::SetSiblingIndex(int index) {
    GameObject* p = gameObject().parent_;
    if (!p) return;
    auto& c = p->children_;
    c.erase(std::remove(c.begin(), c.end(), &gameObject()), c.end());
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, &gameObject());
}

// Relies on the clamp to bring the huge index down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// True for the transform itself and at any depth.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

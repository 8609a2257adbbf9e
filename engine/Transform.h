#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

// Position, rotation and scale relative to the parent. World values are composed on read.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Changed();
    }

    // Every set of the local pose (even to the same value) and every reparenting takes a new
    // stamp from one counter that only grows. A world pose can only have changed if the
    // newest stamp on the way to the root did: a reader keeps that and skips the work while
    // it is the same.
    uint64_t changeStamp() const { return stamp_; }
    uint64_t worldChangeStamp() const;

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    // The world pose and scale from one walk up the parents, with the pose within the
    // topmost transform above it (`top`; itself, at zero and unturned, when it has no parent),
    // taken from the local poses alone. The numbers are position(), rotation() and
    // lossyScale() to the last bit.
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        const Transform* top;
        Vector3 inTopPosition;
        Quaternion inTopRotation;
    };
    WorldPose worldPose() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    void Translate(Vector3 delta, bool inWorldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool inWorldSpace = false);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target) { LookAt(target.position()); }

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a path "a/b/c".
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;

private:
    void Changed() { stamp_ = ++lastStamp_; }

    static inline uint64_t lastStamp_ = 0;
    uint64_t stamp_ = ++lastStamp_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

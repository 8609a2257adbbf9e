#pragma once
#include "engine/physics/Collider.h"

// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z); height includes the caps.
class CapsuleCollider : public Collider {
public:
    Vector3 center{};  // scene data, local space
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void Describe(Schema<CapsuleCollider>& s);

protected:
    btCollisionShape* MakeShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    ShapeKey Key() const override { return {radius, height, static_cast<float>(direction)}; }
};

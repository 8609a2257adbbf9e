/*
 * A sphere collider given by a centre and a radius.
 */
#pragma once
#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
public:
    Vector3 center{};  // scene data, local space
    float radius = 0.5f;

    static void Describe(Schema<SphereCollider>& s);

protected:
    btCollisionShape* MakeShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    // The centre is not part of the key; ShapeCenter gives it separately.
    ShapeKey Key() const override { return {radius}; }
};

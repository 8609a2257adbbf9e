/*
 * A box collider described by a local center and size.
 */
#pragma once
#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
public:
    Vector3 center{};         // scene data, local space
    Vector3 size{1, 1, 1};

    static void Describe(Schema<BoxCollider>& s);

protected:
    btCollisionShape* MakeShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    // The center stays out, since MakeShape builds the same box wherever it sits.
    ShapeKey Key() const override { return {size.x, size.y, size.z}; }
};

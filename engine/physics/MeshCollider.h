#pragma once
#include <vector>

#include "engine/physics/Collider.h"

// Level geometry in local space: a list of boxes, a triangle list (vertices with three
// indices per triangle), or both. Meant for static objects; a moving one follows its transform.
class MeshCollider : public Collider {
public:
    struct Box {
        Vector3 center{};
        Vector3 size{1, 1, 1};
        Vector3 rotation{};  // Euler angles, degrees
        static void Describe(Schema<Box>& s);
    };
    std::vector<Box> boxes;         // scene data
    std::vector<Vector3> vertices;  // scene data
    std::vector<int> triangles;     // scene data, three indices per triangle

    MeshCollider();
    ~MeshCollider() override;
    static void Describe(Schema<MeshCollider>& s);

protected:
    void OnEnable() override;
    btCollisionShape* MakeShape(Vector3 scale) const override;
    ShapeKey Key() const override;
    bool KeyHoldsShape() const override { return false; }  // the key counts boxes and vertices only
};

/*
 * Turns scene boxes and triangles into one Bullet compound shape that owns its parts. Enabling
 * first logs bad triangle data, then hands over to Collider, and the physics world calls MakeShape
 * when it builds the body. MakeShape applies the same index checks without logging, so bad data
 * costs only the triangles it touches.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/Schema.h"

REGISTER_COMPONENT(MeshCollider);

namespace {
btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }

// Bullet shapes don't own their parts; these do.
struct OwnedMesh : btBvhTriangleMeshShape {
    // The base is built from m.get() before m is moved into the member; the triangle mesh itself
    // stays at the same address, so the base's pointer holds.
    explicit OwnedMesh(std::unique_ptr<btTriangleMesh> m) : btBvhTriangleMeshShape(m.get(), true), mesh(std::move(m)) {}
    std::unique_ptr<btTriangleMesh> mesh;
};
struct OwnedCompound : btCompoundShape {
    std::vector<std::unique_ptr<btCollisionShape>> parts;
};
}  // namespace

void MeshCollider::Box::Describe(Schema<Box>& s) {
    s.Field("center", &Box::center).Field("size", &Box::size).Field("rotation", &Box::rotation);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::Describe(Schema<MeshCollider>& s) {
    s.Field("isTrigger", &MeshCollider::isTrigger)
        .Field("boxes", &MeshCollider::boxes)
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles);
}

void MeshCollider::OnEnable() {
    // Bad triangles are left out of the shape; say so once, when the collider comes on.
    if (triangles.size() % 3 != 0)
        Debug::LogError(fmt::format("MeshCollider on '{}': {} triangle indices is not a multiple of 3; the rest is ignored",
                                    name(), triangles.size()));
    // Stops at the first bad index, so a broken mesh logs one line per enabling instead of
    // thousands.
    for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            Debug::LogError(fmt::format("MeshCollider on '{}': triangle index {} is outside the {} vertices; "
                                        "those triangles are ignored",
                                        name(), i, vertices.size()));
            break;
        }
    Collider::OnEnable();
}

Collider::ShapeKey MeshCollider::Key() const {
    // Moving a vertex leaves these counts equal, so the step's key check does not notice it; the
    // new shape comes with the next rebuild, such as on enabling again.
    return {static_cast<float>(boxes.size()), static_cast<float>(vertices.size()), static_cast<float>(triangles.size())};
}

btCollisionShape* MeshCollider::MakeShape(Vector3 scale) const {
    auto compound = std::make_unique<OwnedCompound>();
    for (const Box& b : boxes) {
        // Bullet takes half extents: size 2, 4, 6 at scale 1 gives 1, 2, 3. fabs below covers a
        // negative size.
        Vector3 h = Vector3::Scale(b.size, scale) * 0.5f;
        auto box = std::make_unique<btBoxShape>(btVector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)));
        Quaternion q = Quaternion::Euler(b.rotation);
        compound->addChildShape(btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(Vector3::Scale(b.center, scale))),
                                box.get());
        compound->parts.push_back(std::move(box));
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    size_t n = vertices.size();
    auto valid = [n](int i) { return i >= 0 && static_cast<size_t>(i) < n; };
    // Testing t + 2 drops an incomplete tail (of 7 indices, the last one) and copes with an empty
    // list, where size() - 2 would wrap around.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (!valid(a) || !valid(b) || !valid(c)) continue;
        mesh->addTriangle(ToBt(Vector3::Scale(vertices[a], scale)), ToBt(Vector3::Scale(vertices[b], scale)),
                          ToBt(Vector3::Scale(vertices[c], scale)));
    }
    // A collider with boxes only gets no mesh child.
    if (mesh->getNumTriangles() > 0) {
        auto shape = std::make_unique<OwnedMesh>(std::move(mesh));
        compound->addChildShape(btTransform::getIdentity(), shape.get());
        compound->parts.push_back(std::move(shape));
    }
    return compound.release();
}

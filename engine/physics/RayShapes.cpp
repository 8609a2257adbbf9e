/*
 * Solves a segment against a shape by moving both ends into the shape's own space, where boxes,
 * spheres and capsules sit centred on the origin. Each solver first checks whether the start is
 * inside or within slack, then looks for the first entry at t in [0, 1]. Compounds recurse through
 * RayAgainstShape part by part and keep the nearest entry. The hit is worth reading only when the
 * answer is Hit, since a compound may fill it and still end as Inside or Unknown.
 */
#include "engine/physics/RayShapes.h"

#include <algorithm>
#include <cmath>

namespace detail {
namespace {
// The segment in the shape's own space: p + t d for t in [0, 1].
struct LocalRay {
    btVector3 p;
    btVector3 d;
};

RayOnShape Box(const btVector3& half, const LocalRay& r, btScalar slack, ShapeRayHit& hit) {
    // How far the start lies beyond the faces on each axis, zero where it is between them, so the
    // length is its distance to the box, round the corners too.
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i) outside[i] = std::max(std::fabs(r.p[i]) - half[i], btScalar(0));
    if (outside.length2() <= slack * slack) return RayOnShape::Inside;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces: dividing by zero is avoided, and the segment misses unless it
        // already runs between them.
        if (r.d[i] == 0) {
            if (std::fabs(r.p[i]) > half[i]) return RayOnShape::Miss;
            continue;
        }
        // Where the segment crosses the two faces of this axis. With half 1, p -3 and d 4, a is
        // 0.5 and b is 1; it is in the box only while between the faces on all three axes, so the
        // latest entry and earliest exit count.
        btScalar a = (-half[i] - r.p[i]) / r.d[i], b = (half[i] - r.p[i]) / r.d[i];
        if (a > b) std::swap(a, b);
        if (a > enter) enter = a, axis = i;
        leave = std::min(leave, b);
        if (enter > leave) return RayOnShape::Miss;
    }
    if (axis < 0) return RayOnShape::Miss;  // starts inside on every axis: counted as Inside above
    hit.fraction = enter;
    hit.normal = btVector3(0, 0, 0);
    // The face entered last gives the normal, turned against the ray.
    hit.normal[axis] = r.d[axis] > 0 ? -1 : 1;
    return RayOnShape::Hit;
}

// The smallest t in [0, 1] where p + t d lies at `radius` from `centre`.
bool SphereEntry(const btVector3& centre, btScalar radius, const LocalRay& r, btScalar& t) {
    btVector3 m = r.p - centre;
    btScalar a = r.d.length2(), b = m.dot(r.d), c = m.length2() - radius * radius;
    btScalar disc = b * b - a * c;
    // A segment of no length has a zero, so this must return before the division.
    if (a == 0 || disc < 0) return false;
    // Only the nearer root counts: from inside the sphere it is negative and gives no entry.
    t = (-b - std::sqrt(disc)) / a;
    return t >= 0 && t <= 1;
}

RayOnShape Sphere(btScalar radius, const LocalRay& r, btScalar slack, ShapeRayHit& hit) {
    if (r.p.length() <= radius + slack) return RayOnShape::Inside;
    btScalar t;
    if (!SphereEntry(btVector3(0, 0, 0), radius, r, t)) return RayOnShape::Miss;
    hit.fraction = t;
    hit.normal = (r.p + r.d * t).normalized();
    return RayOnShape::Hit;
}

// A capsule along `axis`: the points within `radius` of the segment between ±`halfHeight`.
RayOnShape Capsule(int axis, btScalar radius, btScalar halfHeight, const LocalRay& r, btScalar slack,
                   ShapeRayHit& hit) {
    auto onAxis = [&](const btVector3& q) {
        btVector3 c(0, 0, 0);
        c[axis] = std::clamp(q[axis], -halfHeight, halfHeight);
        return c;
    };
    if ((r.p - onAxis(r.p)).length() <= radius + slack) return RayOnShape::Inside;
    // Beyond any valid fraction, so it still reads as a miss if nothing lowers it.
    btScalar best = 2;
    // The side: the infinite cylinder, where the point lies between the ends.
    btVector3 p = r.p, d = r.d;
    p[axis] = 0, d[axis] = 0;
    btScalar a = d.length2(), b = p.dot(d), c = p.length2() - radius * radius;
    // A segment along the axis has a zero and can only enter through the ends.
    if (a > 0 && b * b - a * c >= 0) {
        btScalar t = (-b - std::sqrt(b * b - a * c)) / a;
        btScalar along = r.p[axis] + r.d[axis] * t;
        if (t >= 0 && t <= 1 && std::fabs(along) <= halfHeight) best = t;
    }
    // Whole spheres will do for the ends: they lie within the capsule, so neither can be entered
    // before the capsule itself.
    for (btScalar end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        btScalar t;
        if (SphereEntry(centre, radius, r, t)) best = std::min(best, t);
    }
    if (best > 1) return RayOnShape::Miss;
    hit.fraction = best;
    btVector3 at = r.p + r.d * best;
    hit.normal = (at - onAxis(at)).normalized();
    return RayOnShape::Hit;
}

RayOnShape Compound(const btCompoundShape& shape, const btTransform& place, const btVector3& from,
                    const btVector3& to, btScalar slack, ShapeRayHit& hit) {
    RayOnShape answer = RayOnShape::Miss;
    for (int i = 0; i < shape.getNumChildShapes(); ++i) {
        ShapeRayHit part;
        switch (RayAgainstShape(*shape.getChildShape(i), place * shape.getChildTransform(i), from, to, slack, part)) {
        // One unsolved part could hold a nearer entry, so the whole answer is given up.
        case RayOnShape::Unknown: return RayOnShape::Unknown;
        case RayOnShape::Inside: answer = RayOnShape::Inside; break;
        case RayOnShape::Hit:
            // Inside outranks a hit found before or after it, and of equal fractions the earlier
            // part stays.
            if (answer == RayOnShape::Inside || (answer == RayOnShape::Hit && part.fraction >= hit.fraction)) break;
            hit = part;
            answer = RayOnShape::Hit;
            break;
        case RayOnShape::Miss: break;
        }
    }
    return answer;
}
}  // namespace

RayOnShape RayAgainstShape(const btCollisionShape& shape, const btTransform& place, const btVector3& from,
                           const btVector3& to, btScalar slack, ShapeRayHit& hit) {
    if (shape.isCompound())
        return Compound(static_cast<const btCompoundShape&>(shape), place, from, to, slack, hit);
    LocalRay r{place.invXform(from), place.invXform(to)};
    // Until here d holds the end point.
    r.d -= r.p;
    RayOnShape answer = RayOnShape::Unknown;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        answer = Box(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), r, slack, hit);
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        answer = Sphere(static_cast<const btSphereShape&>(shape).getRadius(), r, slack, hit);
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        answer = Capsule(capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), r, slack, hit);
        break;
    }
    default: return RayOnShape::Unknown;
    }
    // Turned only, as a direction has no position. Compounds returned above, their parts' normals
    // being already turned by this line.
    if (answer == RayOnShape::Hit) hit.normal = place.getBasis() * hit.normal;
    return answer;
}
}  // namespace detail

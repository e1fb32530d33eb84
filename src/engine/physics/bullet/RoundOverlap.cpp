/*
 * Works out contacts for sphere and capsule pairs, and for a sphere against a box, directly from
 * their geometry instead of by a general convex search. Round shapes become a spine and a radius,
 * so those pairs come down to the closest points of two segments, while a box is handled in its
 * own axes. The registration gives Bullet's dispatcher a create function for these pairs; the
 * dispatcher then calls processCollision, which adds at most one point per call to the pair's
 * manifold.
 */
#include "engine/physics/bullet/RoundOverlap.h"

#include <algorithm>
#include <new>

namespace escort::physics {
namespace {

// A round shape as its spine, in world space, and its radius.
struct Spine {
    // For a sphere both ends are its centre.
    btVector3 from;
    btVector3 to;
    btScalar radius = 0.0f;
};

Spine spineOf(const btCollisionObjectWrapper& wrap)
{
    const btTransform& place = wrap.getWorldTransform();
    const btCollisionShape* shape = wrap.getCollisionShape();
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        btVector3 half(0, 0, 0);
        half[capsule->getUpAxis()] = capsule->getHalfHeight();
        return {place(half), place(-half), capsule->getRadius()};
    }
    const auto* sphere = static_cast<const btSphereShape*>(shape);
    return {place.getOrigin(), place.getOrigin(), sphere->getRadius()};
}

// Segments shorter than this are taken for points.
constexpr btScalar kPointLength = 1e-12f;

}  // namespace

// Returns how far along each segment, from 0 to 1, the closest points lie. It solves for s on the
// first, projects that point onto the second, and if t falls outside the range, clamps it and
// solves s again. For (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), s comes to 1.5 and is clamped to 1, t
// is -0.5 and becomes 0, and the answer is {1, 0}.
SegmentsClosest closestOnSegments(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1)
{
    const btVector3 d1 = p1 - p0;
    const btVector3 d2 = q1 - q0;
    const btVector3 r = p0 - q0;
    const btScalar a = d1.length2();
    const btScalar e = d2.length2();
    const btScalar f = d2.dot(r);
    // a and e are squared lengths, so the limit of 1e-12 stands for a length of 1e-6. These exits
    // keep the divisions below away from zero.
    if (a <= kPointLength && e <= kPointLength) return {};
    if (a <= kPointLength) return {0.0f, std::clamp(f / e, btScalar(0), btScalar(1))};
    const btScalar c = d1.dot(r);
    if (e <= kPointLength) return {std::clamp(-c / a, btScalar(0), btScalar(1)), 0.0f};
    const btScalar b = d1.dot(d2);
    const btScalar denominator = a * e - b * b;
    // Parallel segments have many closest pairs: any will do, so start from the first end.
    btScalar s = denominator > 0.0f ? std::clamp((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : 0.0f;
    btScalar t = (b * s + f) / e;
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
    }
    return {s, t};
}

RoundOverlap::RoundOverlap(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
    const btCollisionObjectWrapper* second)
    : OwnManifold(info, first, second, first->getCollisionObject(), second->getCollisionObject())
{
}

namespace {

// A sphere's centre against a box: the normal out of the box toward the centre, the nearest
// point of the box's surface, and the signed distance (negative inside).
struct ToBox {
    btVector3 normal{0, 1, 0};
    btVector3 surface{0, 0, 0};
    btScalar distance = 0.0f;
};

ToBox sphereToBox(const btVector3& centre, const btCollisionObjectWrapper& boxWrap)
{
    const btTransform& place = boxWrap.getWorldTransform();
    const btVector3 half = static_cast<const btBoxShape*>(boxWrap.getCollisionShape())->getHalfExtentsWithMargin();
    // In the box's own axes the nearest point is a plain clamp of each coordinate.
    const btVector3 p = place.invXform(centre);
    const btVector3 clamped(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
        std::clamp(p.z(), -half.z(), half.z()));
    const btVector3 outside = p - clamped;
    const btScalar away = outside.length();
    if (away > SIMD_EPSILON) return {place.getBasis() * (outside / away), place(clamped), away};
    // The centre is inside or on the surface, so the way out is through the nearest face. With
    // half extents of 1 and p = (0.2, -0.7, 0), the depths are 0.8, 0.3 and 1: the normal is -y,
    // the surface point (0.2, -1, 0) and the distance -0.3.
    int face = 0;
    btScalar depth = half.x() - btFabs(p.x());
    for (int axis = 1; axis < 3; ++axis) {
        if (half[axis] - btFabs(p[axis]) < depth) {
            depth = half[axis] - btFabs(p[axis]);
            face = axis;
        }
    }
    btVector3 normal(0, 0, 0);
    normal[face] = p[face] < 0.0f ? -1.0f : 1.0f;
    btVector3 surface = p;
    surface[face] = normal[face] * half[face];
    return {place.getBasis() * normal, place(surface), -depth};
}

}  // namespace

void RoundOverlap::processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
    const btDispatcherInfo&, btManifoldResult* result)
{
    // There is no manifold when the dispatcher decided that the pair need not collide.
    if (manifold() == nullptr) return;
    result->setPersistentManifold(manifold());
    // Points are kept a little before the shapes meet, so one in the manifold can have a positive
    // distance.
    const btScalar reach = manifold()->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    const bool firstIsBox = first->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const bool secondIsBox = second->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (firstIsBox || secondIsBox) {
        // The contact goes on the second shape, its normal toward the first.
        const Spine sphere = spineOf(firstIsBox ? *second : *first);
        const ToBox box = sphereToBox(sphere.from, firstIsBox ? *first : *second);
        const btScalar distance = box.distance - sphere.radius;
        if (distance < reach) {
            // With the box second, the normal already points to the first shape and the surface
            // point is on the box. With the box first, the normal is turned round and the point is
            // the sphere's nearest to the box.
            if (secondIsBox)
                result->addContactPoint(box.normal, box.surface, distance);
            else
                result->addContactPoint(-box.normal, sphere.from - box.normal * sphere.radius, distance);
        }
    } else {
        const Spine a = spineOf(*first);
        const Spine b = spineOf(*second);
        const SegmentsClosest at = closestOnSegments(a.from, a.to, b.from, b.to);
        const btVector3 onA = a.from.lerp(a.to, at.s);
        const btVector3 onB = b.from.lerp(b.to, at.t);
        const btVector3 between = onA - onB;
        const btScalar centres = between.length();
        // Spine points 1.2 apart with radii 0.5 and 0.6 leave a gap of 0.1; a negative result is
        // the depth of overlap.
        const btScalar distance = centres - a.radius - b.radius;
        if (distance < reach) {
            // Spines that cross have no direction between them; any will do for a trigger.
            const btVector3 normal = centres > SIMD_EPSILON ? between / centres : btVector3(0, 1, 0);
            result->addContactPoint(normal, onB + normal * b.radius, distance);
        }
    }
    if (ownsManifold()) result->refreshContactPoints();
}

btCollisionAlgorithm* RoundOverlap::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
    const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second)
{
    // The memory is the dispatcher's, which also takes it back, so the object is built in place
    // and never deleted here.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(RoundOverlap));
    return new (memory) RoundOverlap(info, first, second);
}

void RoundOverlapRegistration::registerWith(btCollisionDispatcher& dispatcher)
{
    // Bullet looks the function up by the types in order, so mixed pairs are registered both ways.
    // It keeps the pointer to create, which must stay alive as long as the dispatcher uses it.
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &create);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &create);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &create);
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &create);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &create);
}

}  // namespace escort::physics

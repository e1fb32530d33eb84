#include "engine/physics/bullet/CapsuleBoxContact.h"

#include <algorithm>
#include <new>

namespace escort::physics {
namespace {

// Where a point is relative to a box centred on the origin: its signed distance (negative
// inside), the outward normal of the nearest surface and the nearest surface point.
struct BoxNearest {
    btScalar signedDistance = 0.0f;
    btVector3 normal{0, 1, 0};
    btVector3 surface{0, 0, 0};
};

BoxNearest nearestOnBox(const btVector3& p, const btVector3& half)
{
    const btVector3 clamped(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
        std::clamp(p.z(), -half.z(), half.z()));
    const btVector3 outside = p - clamped;
    const btScalar distanceSquared = outside.length2();
    if (distanceSquared > 0.0f) {
        const btScalar distance = btSqrt(distanceSquared);
        return {distance, outside / distance, clamped};
    }
    int face = 0;
    btScalar depth = half.x() - btFabs(p.x());
    for (int axis = 1; axis < 3; ++axis) {
        const btScalar axisDepth = half[axis] - btFabs(p[axis]);
        if (axisDepth < depth) {
            depth = axisDepth;
            face = axis;
        }
    }
    const btScalar side = p[face] < 0.0f ? -1.0f : 1.0f;
    BoxNearest nearest{-depth, btVector3(0, 0, 0), p};
    nearest.normal[face] = side;
    nearest.surface[face] = side * half[face];
    return nearest;
}

// The signed distance to a convex box along a segment is convex, so a golden-section search
// finds the segment's deepest point; 24 rounds pin it to 1e-5 of the segment's length.
btScalar deepestAlongSegment(const btVector3& from, const btVector3& to, const btVector3& half)
{
    const auto depthAt = [&](btScalar t) { return nearestOnBox(from.lerp(to, t), half).signedDistance; };
    constexpr btScalar kGolden = 0.381966f;
    btScalar low = 0.0f;
    btScalar high = 1.0f;
    btScalar left = low + kGolden * (high - low);
    btScalar right = high - kGolden * (high - low);
    btScalar atLeft = depthAt(left);
    btScalar atRight = depthAt(right);
    for (int round = 0; round < 24; ++round) {
        if (atLeft < atRight) {
            high = right;
            right = left;
            atRight = atLeft;
            left = low + kGolden * (high - low);
            atLeft = depthAt(left);
        } else {
            low = left;
            left = right;
            atLeft = atRight;
            right = high - kGolden * (high - low);
            atRight = depthAt(right);
        }
    }
    return 0.5f * (low + high);
}

// A point inside the segment is worth a contact of its own only when it is clearly closer to
// the box than both ends: a capsule across a box edge. Lying flat, its ends say it all.
constexpr btScalar kCloserThanEnds = 1e-3f;
constexpr btScalar kEndShare = 0.01f;

// The signed distance being convex along the segment, once it rises a step in from an end no
// point further in gets below that end. Only where it falls a step in from both ends can a point
// inside lie deeper than both, and only then is the search worth its rounds: a log lying on a
// floor or leaning on it never needs it.
bool mayDipInside(const btVector3& from, const btVector3& to, const btVector3& half, btScalar atFrom, btScalar atTo)
{
    if (nearestOnBox(from.lerp(to, kEndShare), half).signedDistance >= atFrom) return false;
    return nearestOnBox(from.lerp(to, 1.0f - kEndShare), half).signedDistance < atTo;
}

}  // namespace

// Made capsule first, so every contact below reads "normal out of the box, point on it".
CapsuleBoxContact::CapsuleBoxContact(const btCollisionAlgorithmConstructionInfo& info,
    const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second, bool boxFirst)
    : OwnManifold(info, first, second, (boxFirst ? second : first)->getCollisionObject(),
          (boxFirst ? first : second)->getCollisionObject()),
      boxFirst_(boxFirst)
{
}

int capsuleAgainstBox(
    const btVector3& end0, const btVector3& end1, btScalar radius, const btVector3& half, BoxContact (&out)[3])
{
    int count = 0;
    const auto add = [&](const BoxNearest& nearest) {
        out[count++] = {nearest.normal, nearest.surface, nearest.signedDistance - radius};
    };
    const BoxNearest atEnds[2] = {nearestOnBox(end0, half), nearestOnBox(end1, half)};
    if (mayDipInside(end0, end1, half, atEnds[0].signedDistance, atEnds[1].signedDistance)) {
        const btScalar t = deepestAlongSegment(end0, end1, half);
        if (t > kEndShare && t < 1.0f - kEndShare) {
            const BoxNearest inside = nearestOnBox(end0.lerp(end1, t), half);
            const btScalar closerEnd = std::min(atEnds[0].signedDistance, atEnds[1].signedDistance);
            if (inside.signedDistance < closerEnd - kCloserThanEnds) add(inside);
        }
    }
    add(atEnds[0]);
    add(atEnds[1]);
    return count;
}

void CapsuleBoxContact::processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
    const btDispatcherInfo&, btManifoldResult* result)
{
    if (manifold() == nullptr) return;
    const btCollisionObjectWrapper* capsuleWrap = boxFirst_ ? second : first;
    const btCollisionObjectWrapper* boxWrap = boxFirst_ ? first : second;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    result->setPersistentManifold(manifold());

    const btTransform& boxPlace = boxWrap->getWorldTransform();
    const btTransform toBox = boxPlace.inverse() * capsuleWrap->getWorldTransform();
    btVector3 halfSpine(0, 0, 0);
    halfSpine[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btScalar reach = manifold()->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;

    BoxContact contacts[3];
    const int count = capsuleAgainstBox(
        toBox(halfSpine), toBox(-halfSpine), capsule->getRadius(), box->getHalfExtentsWithMargin(), contacts);
    for (int i = 0; i < count; ++i) {
        if (contacts[i].distance >= reach) continue;
        result->addContactPoint(
            boxPlace.getBasis() * contacts[i].normal, boxPlace(contacts[i].surface), contacts[i].distance);
    }

    if (ownsManifold()) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxContact::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
    const btCollisionObjectWrapper* second)
{
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxContact));
    return new (memory) CapsuleBoxContact(info, first, second, m_swapped);
}

void CapsuleBoxRegistration::registerWith(btCollisionDispatcher& dispatcher)
{
    boxFirst.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleFirst);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxFirst);
}

}  // namespace escort::physics

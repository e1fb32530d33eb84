#include "engine/physics/bullet/ShapeTouch.h"

#include <algorithm>
#include <stdexcept>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include "engine/physics/bullet/CapsuleBoxContact.h"

namespace escort::physics {
namespace {

// Segments shorter than this are taken for points.
constexpr btScalar kPointLength = 1e-12f;

// A round shape as its spine, in world space, and its radius.
struct Spine {
    btVector3 from;
    btVector3 to;
    btScalar radius = 0.0f;
};

Spine spineOf(const btCollisionShape& shape, const btTransform& place)
{
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        btVector3 half(0, 0, 0);
        half[capsule.getUpAxis()] = capsule.getHalfHeight();
        return {place(half), place(-half), capsule.getRadius()};
    }
    return {place.getOrigin(), place.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius()};
}

bool roundsTouch(const Spine& a, const Spine& b)
{
    const SegmentsClosest at = closestOnSegments(a.from, a.to, b.from, b.to);
    const btScalar centres = (a.from.lerp(a.to, at.s) - b.from.lerp(b.to, at.t)).length();
    return centres - a.radius - b.radius <= kTouchTolerance;
}

// A point against a box centred on the origin: its signed distance (negative inside).
btScalar pointToBox(const btVector3& p, const btVector3& half)
{
    const btVector3 clamped(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
        std::clamp(p.z(), -half.z(), half.z()));
    const btScalar away = (p - clamped).length();
    if (away > SIMD_EPSILON) return away;
    btScalar depth = half.x() - btFabs(p.x());
    for (int axis = 1; axis < 3; ++axis) depth = std::min(depth, half[axis] - btFabs(p[axis]));
    return -depth;
}

bool roundTouchesBox(
    const btCollisionShape& round, const btTransform& roundPlace, const btBoxShape& box, const btTransform& boxPlace)
{
    const btVector3 half = box.getHalfExtentsWithMargin();
    if (round.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar radius = static_cast<const btSphereShape&>(round).getRadius();
        return pointToBox(boxPlace.invXform(roundPlace.getOrigin()), half) - radius <= kTouchTolerance;
    }
    const auto& capsule = static_cast<const btCapsuleShape&>(round);
    const btTransform toBox = boxPlace.inverse() * roundPlace;
    btVector3 halfSpine(0, 0, 0);
    halfSpine[capsule.getUpAxis()] = capsule.getHalfHeight();
    // Either end touching settles it, and a piece inside a tower's box is touching at both.
    const btScalar radius = capsule.getRadius();
    const btVector3 top = toBox(halfSpine);
    const btVector3 bottom = toBox(-halfSpine);
    if (pointToBox(top, half) - radius <= kTouchTolerance) return true;
    if (pointToBox(bottom, half) - radius <= kTouchTolerance) return true;
    // Both ends clearly beyond one face, grown by the radius, and the whole spine is: apart. A
    // capsule near a box but not on it is most often so, and spared the full search below.
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar reach = half[axis] + radius + 2.0f * kTouchTolerance;
        if (std::min(top[axis], bottom[axis]) > reach || std::max(top[axis], bottom[axis]) < -reach) return false;
    }
    BoxContact contacts[3];
    const int count = capsuleAgainstBox(top, bottom, radius, half, contacts);
    for (int i = 0; i < count; ++i)
        if (contacts[i].distance <= kTouchTolerance) return true;
    return false;
}

// Whether Bullet's own box test finds the two boxes in contact: what the trigger world always
// asked. It clips faces to find the points of contact, which boxes that only just meet, face to
// face, may or may not yield.
bool bulletBoxesMeet(
    const btBoxShape& first, const btTransform& firstPlace, const btBoxShape& second, const btTransform& secondPlace)
{
    struct AnyContact final : btDiscreteCollisionDetectorInterface::Result {
        void setShapeIdentifiersA(int, int) override { }
        void setShapeIdentifiersB(int, int) override { }
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override
        {
            met = met || depth <= kTouchTolerance;
        }
        bool met = false;
    };
    btBoxBoxDetector detector(&first, &second);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = firstPlace;
    input.m_transformB = secondPlace;
    AnyContact result;
    detector.getClosestPoints(input, result, nullptr);
    return result.met;
}

// Two boxes on the fifteen axes that can separate them. Clearly apart on one of them, or clearly
// overlapping on all, the answer is plain; within a hair of meeting, Bullet's own test decides,
// so that boxes standing exactly face to face, as things placed on a grid do, meet when and only
// when they always did.
bool boxesTouch(
    const btBoxShape& first, const btTransform& firstPlace, const btBoxShape& second, const btTransform& secondPlace)
{
    const btVector3 a = first.getHalfExtentsWithMargin();
    const btVector3 b = second.getHalfExtentsWithMargin();
    const btMatrix3x3& basisA = firstPlace.getBasis();
    const btMatrix3x3& basisB = secondPlace.getBasis();
    // R[i][j]: axis i of the first box against axis j of the second; t: the centres' offset in
    // the first box's axes.
    btScalar r[3][3];
    btScalar q[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = basisA.getColumn(i).dot(basisB.getColumn(j));
            q[i][j] = btFabs(r[i][j]);
        }
    }
    const btVector3 offset = secondPlace.getOrigin() - firstPlace.getOrigin();
    const btScalar t[3] = {
        basisA.getColumn(0).dot(offset), basisA.getColumn(1).dot(offset), basisA.getColumn(2).dot(offset)};
    // How far apart along an axis (negative: overlapping), against a hair of rounding of the
    // numbers it is made of.
    bool nearly = false;
    const auto apart = [&](btScalar along, btScalar reach) {
        const btScalar gap = btFabs(along) - reach;
        const btScalar hair = 8.0f * SIMD_EPSILON * (btFabs(along) + reach) + SIMD_EPSILON;
        if (gap > hair) return true;
        if (gap > -hair) nearly = true;
        return false;
    };
    for (int i = 0; i < 3; ++i)
        if (apart(t[i], a[i] + b[0] * q[i][0] + b[1] * q[i][1] + b[2] * q[i][2])) return false;
    for (int j = 0; j < 3; ++j)
        if (apart(basisB.getColumn(j).dot(offset), a[0] * q[0][j] + a[1] * q[1][j] + a[2] * q[2][j] + b[j]))
            return false;
    // Nearly parallel edges give a cross product of almost nothing: padded a little, as Bullet's
    // test pads them.
    constexpr btScalar kParallelPad = 1e-5f;
    for (auto& row : q)
        for (btScalar& value : row) value += kParallelPad;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const btScalar along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            const btScalar reach = a[i1] * q[i2][j] + a[i2] * q[i1][j] + b[j1] * q[i][j2] + b[j2] * q[i][j1];
            if (apart(along, reach)) return false;
        }
    }
    return !nearly || bulletBoxesMeet(first, firstPlace, second, secondPlace);
}

bool isRound(int type)
{
    return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

}  // namespace

SegmentsClosest closestOnSegments(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1)
{
    const btVector3 d1 = p1 - p0;
    const btVector3 d2 = q1 - q0;
    const btVector3 r = p0 - q0;
    const btScalar a = d1.length2();
    const btScalar e = d2.length2();
    const btScalar f = d2.dot(r);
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

bool shapesTouch(const btCollisionObject& first, const btCollisionObject& second)
{
    const btCollisionShape& a = *first.getCollisionShape();
    const btCollisionShape& b = *second.getCollisionShape();
    const int typeA = a.getShapeType();
    const int typeB = b.getShapeType();
    if (isRound(typeA) && isRound(typeB))
        return roundsTouch(spineOf(a, first.getWorldTransform()), spineOf(b, second.getWorldTransform()));
    if (isRound(typeA) && typeB == BOX_SHAPE_PROXYTYPE)
        return roundTouchesBox(
            a, first.getWorldTransform(), static_cast<const btBoxShape&>(b), second.getWorldTransform());
    if (typeA == BOX_SHAPE_PROXYTYPE && isRound(typeB))
        return roundTouchesBox(
            b, second.getWorldTransform(), static_cast<const btBoxShape&>(a), first.getWorldTransform());
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return boxesTouch(static_cast<const btBoxShape&>(a), first.getWorldTransform(),
            static_cast<const btBoxShape&>(b), second.getWorldTransform());
    throw std::logic_error("physics: a collider shape that is no box, sphere or capsule");
}

}  // namespace escort::physics

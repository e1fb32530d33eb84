/*
 * Stateless maths for transforms and movement: angles are degrees at the interface and radians
 * inside, and both Euler conversions use one axis order, so that each undoes the other up to
 * equivalent angles.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

namespace escort {

Quat rotationFromEuler(Vec3 degrees)
{
    const Vec3 r = glm::radians(degrees);
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

Vec3 eulerFromRotation(Quat rotation)
{
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
    return glm::degrees(Vec3{x, y, z});
}

Quat rotationFacing(Vec3 direction, Quat current)
{
    // The limit is on the squared length, so a direction shorter than 1e-6 counts as zero and is
    // not normalized.
    if (glm::dot(direction, direction) < 1e-12f) return current;
    const Vec3 forward = glm::normalize(direction);
    Vec3 up{0, 1, 0};
    // Looking straight up or down: any up that is not parallel will do.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = Vec3{0, 0, forward.y > 0 ? -1.0f : 1.0f};
    return glm::quatLookAtLH(forward, up);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep)
{
    const Vec3 delta = target - current;
    const float squared = glm::dot(delta, delta);
    // Equal points return before the division by a zero distance. A negative step moves away and
    // needs its own test, because squaring drops the sign: -6 at distance 5 would otherwise land
    // on the target.
    if (squared == 0.0f || (maxStep >= 0.0f && squared <= maxStep * maxStep)) return target;
    const float distance = std::sqrt(squared);
    return current + delta / distance * maxStep;
}

Color lerp(const Color& from, const Color& to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
        from.a + (to.a - from.a) * t};
}

Quat slerpClamped(Quat from, Quat to, float t)
{
    return glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

Mat4 composeTransform(Vec3 position, Quat rotation, Vec3 scale)
{
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns gives T * R * S: the scale acts first, along the object's own
    // axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

}  // namespace escort

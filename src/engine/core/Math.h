#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace escort {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Red, green, blue, opacity, each 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Euler angles in degrees, applied about z, then x, then y: R = Ry * Rx * Rz.
Quat rotationFromEuler(Vec3 degrees);
Vec3 eulerFromRotation(Quat rotation);

// Turns +z toward the direction with world up (left-handed). A zero direction has no facing:
// the caller's current rotation is returned.
Quat rotationFacing(Vec3 direction, Quat current = kNoRotation);

// Straight-line step of at most maxStep; never overshoots and lands exactly on the target.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep);

// Interpolations clamp the factor to [0, 1].
Color lerp(const Color& from, const Color& to, float t);
Quat slerpClamped(Quat from, Quat to, float t);

Mat4 composeTransform(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace escort

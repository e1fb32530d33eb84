/*
 * Applies an object's scale to a collider's shape and builds Bullet shapes from the result. The
 * scaled sizes come first, since volume, thickness, offset and both Bullet shapes are all derived
 * from them. Sizes are kept above a small minimum there, so the later steps need no checks for
 * zero or negative dimensions.
 */
#include "engine/physics/bullet/ColliderShape.h"

#include <algorithm>
#include <numbers>

#include "engine/physics/bullet/BulletMath.h"

namespace escort::physics {
namespace {

// Zero scale would give Bullet degenerate shapes; a tenth of a millimetre is still nothing.
constexpr float kSmallestDimension = 1e-4f;

// A millimetre of rounding on trigger boxes: invisible in play, and GJK stays well behaved.
constexpr float kExactBoxMargin = 1e-3f;

float atLeastSmallest(float value)
{
    return std::max(value, kSmallestDimension);
}

std::unique_ptr<btCollisionShape> makeBulletShape(const ScaledShape& shape)
{
    switch (shape.kind) {
    case ShapeKind::Box:
        return std::make_unique<btBoxShape>(toBullet(shape.halfExtents));
    case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(shape.radius);
    case ShapeKind::Capsule:
        // With next to no spine the capsule is just a ball, and a sphere is the simpler shape for
        // it. Otherwise the spine passes straight through, as Bullet's capsule height also runs
        // between the cap centres.
        if (shape.spine <= kSmallestDimension) return std::make_unique<btSphereShape>(shape.radius);
        switch (shape.axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(shape.radius, shape.spine);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(shape.radius, shape.spine);
        default:
            return std::make_unique<btCapsuleShape>(shape.radius, shape.spine);
        }
    }
    return std::make_unique<btSphereShape>(shape.radius);
}

}  // namespace

ScaledShape scaleShape(const Shape& shape, glm::vec3 objectScale)
{
    const glm::vec3 scale = glm::abs(objectScale);
    ScaledShape scaled;
    scaled.kind = shape.kind;
    // The offset takes the signed scale, so a centre at x = 1 under scale -2 lands at -2, while
    // the sizes below use absolute values.
    scaled.center = shape.center * objectScale;
    scaled.axis = std::clamp(shape.axis, 0, 2);
    switch (shape.kind) {
    case ShapeKind::Box: {
        const glm::vec3 size = glm::abs(shape.size) * scale;
        scaled.halfExtents = glm::max(size * 0.5f, glm::vec3(kSmallestDimension));
        break;
    }
    case ShapeKind::Sphere:
        scaled.radius = atLeastSmallest(shape.radius * std::max({scale.x, scale.y, scale.z}));
        break;
    case ShapeKind::Capsule: {
        const int along = scaled.axis;
        // The two axes across the spine, wrapping round. For axis 1, scale (1, 2, 3), radius 0.5
        // and height 2, the cross scale is 3, the radius 1.5, the height 4 and the spine 4 - 3 =
        // 1. A height below two radii clamps the spine to 0.
        const float crossScale = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
        scaled.radius = atLeastSmallest(shape.radius * crossScale);
        const float height = shape.height * scale[along];
        scaled.spine = std::max(height - 2.0f * scaled.radius, 0.0f);
        break;
    }
    }
    return scaled;
}

float volumeOf(const ScaledShape& shape)
{
    constexpr float pi = std::numbers::pi_v<float>;
    const float ball = 4.0f / 3.0f * pi * shape.radius * shape.radius * shape.radius;
    switch (shape.kind) {
    case ShapeKind::Box:
        return 8.0f * shape.halfExtents.x * shape.halfExtents.y * shape.halfExtents.z;
    case ShapeKind::Sphere:
        return ball;
    case ShapeKind::Capsule:
        // The two caps make one full ball, and the spine adds a cylinder between them.
        return ball + pi * shape.radius * shape.radius * shape.spine;
    }
    return ball;
}

float halfThickness(const ScaledShape& shape)
{
    if (shape.kind == ShapeKind::Box) {
        return std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
    }
    // A capsule's spine adds length but never makes it thinner, so the radius serves for both
    // round kinds.
    return shape.radius;
}

btTransform shapeOffset(const ScaledShape& shape)
{
    // No rotation is needed: a capsule's direction is already built into its Bullet shape.
    return btTransform(btQuaternion::getIdentity(), toBullet(shape.center));
}

ColliderShapes makeColliderShapes(const ScaledShape& shape)
{
    ColliderShapes shapes{makeBulletShape(shape), makeBulletShape(shape)};
    if (shape.kind == ShapeKind::Box) {
        // Takes the smaller margin because Bullet may already have cut it below a millimetre for a
        // tiny box. Changing a box's margin leaves its outer size as it was.
        shapes.exact->setMargin(std::min(shapes.exact->getMargin(), kExactBoxMargin));
    }
    return shapes;
}

}  // namespace escort::physics

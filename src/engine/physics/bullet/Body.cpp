/*
 * Turns a body's solid parts into the shape, centre-of-mass frame and inertia Bullet needs. No
 * parts give an empty compound, one part lends its own shape, and several go into a compound laid
 * out around their common centre of mass. The parts' shapes are borrowed, so they must outlive the
 * frame's use.
 */
#include "engine/physics/bullet/Body.h"

#include <algorithm>
#include <limits>

namespace escort::physics {
namespace {

// A body with no solid parts still falls and spins; give it the inertia of a small ball.
btVector3 inertiaOfBareBody(float mass)
{
    // A solid ball of radius 0.25 has 2/5 of m r squared: mass 2 gives 0.05 about each axis.
    const btScalar i = 0.4f * mass * 0.25f * 0.25f;
    return {i, i, i};
}

}  // namespace

BodyFrame assembleBody(std::span<const SolidPart> parts, float mass)
{
    BodyFrame frame;
    if (parts.empty()) {
        frame.compound = std::make_unique<btCompoundShape>();
        frame.shape = frame.compound.get();
        frame.inertia = inertiaOfBareBody(mass);
        return frame;
    }

    float thinnest = std::numeric_limits<float>::max();
    for (const SolidPart& part : parts) thinnest = std::min(thinnest, halfThickness(*part.scaled));
    frame.halfThickness = thinnest;

    if (parts.size() == 1) {
        frame.shape = parts.front().shape;
        frame.centerOfMass = parts.front().placement;
        frame.shape->calculateLocalInertia(mass, frame.inertia);
        return frame;
    }

    std::vector<btScalar> masses;
    masses.reserve(parts.size());
    float volume = 0.0f;
    for (const SolidPart& part : parts) volume += volumeOf(*part.scaled);
    // Volumes 1 and 3 under mass 8 get 2 and 6; zero total volume falls back to equal shares
    // instead of dividing by zero.
    for (const SolidPart& part : parts) {
        masses.push_back(
            volume > 0.0f ? mass * volumeOf(*part.scaled) / volume : mass / static_cast<float>(parts.size()));
    }

    btCompoundShape layout(false, static_cast<int>(parts.size()));
    for (const SolidPart& part : parts) layout.addChildShape(part.placement, part.shape);
    btTransform principal;
    layout.calculatePrincipalAxisTransform(masses.data(), principal, frame.inertia);

    // Moving the parts into the principal frame puts the centre of mass at the origin and lets
    // three numbers hold the inertia.
    const btTransform toPrincipal = principal.inverse();
    frame.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (const SolidPart& part : parts) {
        frame.compound->addChildShape(toPrincipal * part.placement, part.shape);
    }
    frame.shape = frame.compound.get();
    frame.centerOfMass = principal;
    return frame;
}

}  // namespace escort::physics

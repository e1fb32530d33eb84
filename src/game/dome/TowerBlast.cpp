/*
 * Gives the listed bodies one starting velocity, a rigid turn about the tower's foot plus an
 * outward push, then shakes the camera; physics does the rest. The parent, if there is one, counts
 * as the tower.
 */
#include "dome/TowerBlast.h"

#include "engine/Engine.h"
#include "run/CameraKick.h"

namespace escort {

namespace {
const bool registered = registerComponent<TowerBlast>("TowerBlast");
}

void TowerBlast::describe(TypeBuilder<TowerBlast>& t)
{
    t.field("pieces", &TowerBlast::pieces)
        .field("fall", &TowerBlast::fall)
        .field("tip", &TowerBlast::tip)
        .field("spread", &TowerBlast::spread)
        .field("kick", &TowerBlast::kick);
}

// Once, when the tower first shows its blast: the pieces were loosened in the same contact.
void TowerBlast::onFirstFrame()
{
    const SceneObject& tower = object().parent() != nullptr ? *object().parent() : object();
    const Vec3 foot = tower.position();
    const Vec3 up = tower.rotation() * Vec3(0.0f, 1.0f, 0.0f);
    const Vec3 away = tower.rotation() * fall;
    // With up +Y and away +Z the axis is +X, which carries the top towards +Z. fall must be
    // neither zero nor parallel to up, or there is no axis to normalize.
    const Vec3 spin = tip * glm::normalize(glm::cross(up, away));
    for (const Ref<RigidBody>& body : pieces) {
        const Vec3 offset = body->object().position() - foot;
        const Vec3 across = offset - glm::dot(offset, up) * up;
        const float out = glm::length(across);
        // At tip 1.5, a piece 2 units straight up starts at 3 units a second along the fall; being
        // on the axis, it skips the spread and its division by zero.
        body->setVelocity(glm::cross(spin, offset) + (out > 1e-4f ? spread / out * across : Vec3(0.0f)));
        body->setAngularVelocity(spin);
    }
    if (CameraKick* eye = kick > 0.0f ? CameraKick::find(engine()) : nullptr) eye->kick(kick);
}

}  // namespace escort

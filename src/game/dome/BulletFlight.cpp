/*
 * Moves a bullet by speed times frame time on each physics tick, and destroys it once its summed
 * age reaches the lifetime.
 */
#include "dome/BulletFlight.h"

#include "engine/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<BulletFlight>("BulletFlight");
}

void BulletFlight::describe(TypeBuilder<BulletFlight>& t)
{
    t.field("speed", &BulletFlight::speed)
        .field("lifetime", &BulletFlight::lifetime)
        .field("age", &BulletFlight::age, Access::Runtime);
}

void BulletFlight::onPhysicsTick()
{
    const float step = engine().clock().frameTime();
    object().translate(Vec3(0.0f, 0.0f, speed * step));
    age += step;
    // Checked after the move, so the last step is still flown.
    if (age >= lifetime) engine().destroy(object());
}

}  // namespace escort

/*
 * Takes rate times frame time off the shared Field's scale in a physics tick and copies the result
 * to its object, until runOver is set.
 */
#include "dome/FieldShrink.h"

#include "engine/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<FieldShrink>("FieldShrink");
}

void FieldShrink::describe(TypeBuilder<FieldShrink>& t)
{
    t.field("field", &FieldShrink::field).field("rate", &FieldShrink::rate);
}

void FieldShrink::onPhysicsTick()
{
    Field& dome = *field;
    if (dome.runOver) return;
    // With rate 0.5 and a 0.02 s step, a scale of 6 becomes 5.99.
    dome.scale -= rate * engine().clock().frameTime();
    dome.object().setLocalScale(Vec3(dome.scale));
}

}  // namespace escort

/*
 * Counts physics ticks and clones the bullet template whenever the count reaches a multiple of a
 * random period.
 */
#include "dome/Bazuka.h"

#include "engine/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<Bazuka>("Bazuka");
}

void Bazuka::describe(TypeBuilder<Bazuka>& t)
{
    t.field("patron", &Bazuka::patron).field("x", &Bazuka::ticks).field("y", &Bazuka::period);
}

void Bazuka::onFirstFrame()
{
    period = engine().random().range(80, 150);
}

void Bazuka::onPhysicsTick()
{
    ticks += 1;
    // With a period of 90, shots fall on ticks 90, 180, 270.
    if (ticks % period == 0) engine().clone(*at(patron, 0), object().position(), object().rotation());
}

}  // namespace escort

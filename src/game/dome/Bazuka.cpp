#include "dome/Bazuka.h"

#include "engine/core/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<Bazuka>("Bazuka");
}

void Bazuka::describe(TypeBuilder<Bazuka>& t)
{
    t.field("patron", &Bazuka::patron).field("x", &Bazuka::x).field("y", &Bazuka::y);
}

void Bazuka::onFirstFrame()
{
    y = engine().random().range(80, 150);
}

void Bazuka::onPhysicsTick()
{
    x += 1;
    if (x % y == 0) engine().clone(*at(patron, 0), object().position(), object().rotation());
}

}  // namespace escort

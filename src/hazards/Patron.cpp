/*
 * Moves the bullet a step each physics tick until a contact tagged "slot" or "gib" stops it.
 */
#include "hazards/Patron.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/view/Renderers.h"

namespace escort {

namespace {
const bool registered = registerComponent<Patron>("Patron");
}

void Patron::onPhysicsTick()
{
    object().setPosition(moveTowards(object().position(), EndPoint->position(), speed * engine().clock().frameTime()));
}

void Patron::stop()
{
    object().component<MeshRenderer>().enabled = false;
    vzr->setActive(true);
    // The tick goes on running after a stop; zero speed is what holds the bullet still.
    speed = 0.0f;
}

void Patron::onTriggerContact(Collider& other)
{
    const std::string& tag = other.object().tag();
    if (tag == "slot") stop();
    if (tag == "gib") stop();
}

}  // namespace escort

/*
 * Moves the bullet towards EndPoint and ends its flight on contact; the mesh's enabled flag
 * doubles as the record that it is still flying.
 */
#include "hazards/Patron.h"

#include "engine/Engine.h"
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

bool Patron::stop()
{
    MeshRenderer& mesh = object().component<MeshRenderer>();
    // Must be read before the mesh is hidden; later contacts then get false and stay silent.
    const bool flying = mesh.enabled;
    mesh.enabled = false;
    vzr->setActive(true);
    speed = 0.0f;
    if (flying) engine().audio().play(hitSound);
    return flying;
}

void Patron::onTriggerContact(Collider& other)
{
    const std::string& tag = other.object().tag();
    // stop() runs only once the tag has matched, and the pulse needs its true result.
    if (tag == "slot" && stop()) engine().pulses().pulse(hitPulse);
    if (tag == "gib") stop();
}

}  // namespace escort

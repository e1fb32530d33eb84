/*
 * Turns a "slot" contact into changes on the member, its signs and the shared KuchaZluk, with a
 * delayed clip to finish.
 */
#include "hazards/Zluk.h"

#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<Zluk>("Zluk");
constexpr float kCryAfter = 0.3f;
}  // namespace

void Zluk::onTriggerContact(Collider& other)
{
    if (other.object().tag() != "slot") return;
    zluk->component<Animator>().enabled = false;
    object().component<BoxCollider>().setEnabled(false);  // each member reacts once
    ydar->setActive(true);
    // KuchaZluk's frame tick returns early without beg, so one member halts all.
    kz->beg = false;
    zlo->setActive(false);
    plach->setActive(true);
    invoke("Fin", kCryAfter);
}

void Zluk::Fin()
{
    smail->play("plach");
}

}  // namespace escort

/*
 * Breaks up the shooter on contact with a guard or the hero and ends its salvo by writing to the
 * strelok's own counter.
 */
#include "hazards/strelokZluk.h"

#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<strelokZluk>("strelokZluk");
constexpr std::int32_t kSalvoOver = 5;
}  // namespace

void strelokZluk::breakUp()
{
    for (const Ref<RigidBody>& body : zluk) body->setKinematic(false);
    automat->setActive(false);
    vzriv->setActive(true);
    st->strStrelba = false;
}

void strelokZluk::onTriggerContact(Collider& other)
{
    const std::string& tag = other.object().tag();
    if (tag == "slot") {
        breakUp();
        // One past strelok's last burst, 4, so its pending step returns without firing.
        st->y = kSalvoOver;
    }
    if (tag == "HeroMax") {
        breakUp();
        // The variable strelok hides the class name here, hence the qualified type.
        strelok->component<::escort::strelok>().enabled = false;
        st->y = kSalvoOver;
    }
}

}  // namespace escort

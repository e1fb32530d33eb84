#include "hazards/KuchaZluk.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<KuchaZluk>("KuchaZluk");
constexpr float kSwingAfter = 0.3f;
}  // namespace

void KuchaZluk::onTriggerContact(Collider& other)
{
    const std::string& tag = other.object().tag();
    if (tag == "Hero") setOff();
    if (tag == "HeroMax") setOff();
}

void KuchaZluk::setOff()
{
    object().component<BoxCollider>().setEnabled(false);  // the mob starts once
    for (const ObjectRef& member : zluk) member->component<Animator>().setTrigger("egle");
    if (zluk.empty()) return;
    beg = true;
    engine().audio().play(chargeSound);
    invoke("stop", kSwingAfter);
}

void KuchaZluk::stop()
{
    at(zluk, 0)->component<Animator>().setTrigger("bita");
    zlo->setActive(true);
    smail->play("zlo");
}

// The mob keeps the heading the level gives it: it runs straight at EndPoint without turning.
void KuchaZluk::onFrameTick()
{
    if (!beg) return;
    object().setPosition(moveTowards(object().position(), EndPoint->position(), speed * engine().clock().frameTime()));
}

}  // namespace escort

/*
 * Runs the salvo as a chain of delayed calls to one method, with x, y and v holding its state in
 * between. A call fires a shot or closes a burst, then books the next; the chain ends once y
 * passes 4.
 */
#include "hazards/strelok.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<strelok>("strelok");
constexpr std::int32_t kLastBurst = 4;
constexpr std::int32_t kLastShotOfBurst = 4;
constexpr float kBetweenShots = 0.2f;
constexpr float kBetweenBursts = 1.0f;
}  // namespace

void strelok::onTriggerContact(Collider& other)
{
    if (other.object().tag() != "HeroMax") return;
    object().component<BoxCollider>().setEnabled(false);  // the salvo starts once
    StrelbaOchered();
}

void strelok::StrelbaOchered()
{
    // Shots go out at x 0 to 4; the call that finds 5 only books the pause, so 1.2 s pass between
    // bursts.
    if (x > kLastShotOfBurst) {
        if (y > kLastBurst) return;
        x = 0;
        invoke("StrelbaOchered", kBetweenBursts);
        ++y;
        return;
    }
    // Also how an overrun group stops the salvo: it sets y past the last burst.
    if (y > kLastBurst) return;

    const SceneObject& model = *at(patron, 0);
    SceneObject& shot = engine().clone(model, model.position(), model.rotation());
    shot.setActive(true);
    pat = shot;
    engine().audio().play(shotSound);
    // v isn't reset between bursts, so a full salvo from 0 lights entries 0 to 24.
    at(vistrel, static_cast<std::size_t>(v))->setActive(true);
    ++v;
    ++x;
    invoke("StrelbaOchered", kBetweenShots);
}

}  // namespace escort

/*
 * Holds the clock at scale zero from the first frame until go() releases it, then carries the
 * object forward on each physics tick, shifted sideways by the finger's slide, and reports the
 * result once its z reaches finish.
 */
#include "leveltype/SprintHero.h"

#include "engine/Engine.h"
#include "engine/input/Drag.h"
#include "leveltype/SprintKeys.h"
#include "results/EASY.h"

namespace escort::sprint {

namespace {
const bool registered = registerComponent<SprintHero>("SprintHero");
}

void SprintHero::describe(TypeBuilder<SprintHero>& t)
{
    t.field("speed", &SprintHero::speed)
        .field("finish", &SprintHero::finish)
        .field("side", &SprintHero::side)
        .field("coins", &SprintHero::coins)
        .field("start", &SprintHero::start)
        .field("lastSeen", &SprintHero::lastSeen, Access::Runtime)
        .field("running", &SprintHero::running, Access::Runtime)
        .field("finished", &SprintHero::finished, Access::Runtime)
        .method<&SprintHero::go>("go");
}

void SprintHero::onFirstFrame()
{
    engine().clock().setScale(0.0f);
    KeyValueStore& store = engine().store();
    // Counted before go(), so a sprint that is loaded but not started counts too.
    store.write(kSprintsKey, store.read(kSprintsKey) + 1);
}

void SprintHero::go()
{
    engine().clock().setScale(1.0f);
    running = true;
    start->setActive(false);
}

void SprintHero::onPhysicsTick()
{
    // Once finished, z stays at or past the line, so without this check each later tick would
    // report the result again.
    if (!running || finished) return;
    const float step = engine().clock().frameTime();
    const float slid = slideAcross(engine().pointer(), lastSeen).value_or(0.0f);
    object().translate({slid * side, 0.0f, speed * step});
    if (object().position().z < finish) return;
    finished = true;
    EASY::Complete(0.5f, coins, 2.0f);
}

}  // namespace escort::sprint

#include "run/MyHero.h"

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/input/Drag.h"
#include "run/GAManager.h"
#include "run/SavedKeys.h"

namespace escort {

namespace {
const bool registered = registerComponent<MyHero>("MyHero");
}

void MyHero::describe(TypeBuilder<MyHero>& t)
{
    t.field("moveVecHero", &MyHero::moveVecHero, Access::Runtime)
        .field("speedHero", &MyHero::speedHero)
        .field("rb", &MyHero::rb)
        .field("toDirect", &MyHero::toDirect)
        .field("lastMousePos", &MyHero::lastMousePos)
        .field("speedSide", &MyHero::speedSide, Access::Private)
        .field("wallDistLeft", &MyHero::wallDistLeft, Access::Private)
        .field("wallDistRight", &MyHero::wallDistRight, Access::Private)
        .field("_play", &MyHero::_play)
        .field("per", &MyHero::per)
        .field("levelNumObj", &MyHero::levelNumObj)
        .field("bar", &MyHero::bar)
        .field("fill", &MyHero::fill)
        .field("levelText", &MyHero::levelText)
        .field("level", &MyHero::level)
        .field("levelNum", &MyHero::levelNum)
        .method<&MyHero::onClick>("onClick");
}

void MyHero::onFirstFrame()
{
    // The whole scene stands still until the start control is pressed.
    engine().clock().setScale(0.0f);
    engine().analytics().initialise();
    // Taken here, used by the physics tick: a hero without a body still counts, shows and
    // reports his level, and runs without steering.
    rb = object().findComponent<RigidBody>();
    per->component<Animator>().setTrigger("dead");

    KeyValueStore& store = engine().store();
    level = store.read(kRunnerLevelKey);
    levelNum = store.read(kRunnerCycleKey);
    // Only the level is tested: a first run replaces any stored cycle number too. Both counters
    // or neither: a level with no cycle would play a layout that has no finish.
    if (level == 0) {
        const StoreBatch together(store);
        store.write(kRunnerLevelKey, 1);
        store.write(kRunnerCycleKey, 1);
        level = 1;
        levelNum = 1;
    }
    // A cycle no layout has (a damaged save) plays the first layout, keeping the level number
    // the player has reached; the end gate moves on from the cycle played.
    if (levelNum < 1 || levelNum > kLastCycle) levelNum = 1;
    levelText->text = std::to_string(level);
    at(levelNumObj, static_cast<std::size_t>(levelNum))->setActive(true);
    GAManager::instance->OnLevelStart(level);
}

void MyHero::onClick()
{
    engine().clock().setScale(1.0f);
    _play->setActive(false);
}

void MyHero::onPhysicsTick()
{
    // The bar shows the value before the increment: it measures time since the tap.
    bar->fill = fill;
    fill += 0.0017f;

    object().translate(moveVecHero * speedHero * engine().clock().frameTime());

    // The side speed follows how far the finger slid since the last tick, not the frame time.
    const std::optional<float> slid = slideAcross(engine().pointer(), lastMousePos);
    if (!slid) {
        rb->setVelocity(Vec3(0.0f));
        return;
    }
    toDirect.x = *slid * speedSide;
    rb->setVelocity(toDirect);
}

void MyHero::onLateTick()
{
    StopOnSides();
}

void MyHero::StopOnSides()
{
    Vec3 p = object().position();
    if (p.x < wallDistLeft)
        p.x = wallDistLeft;
    else if (p.x > wallDistRight)
        p.x = wallDistRight;
    object().setPosition(p);
}

}  // namespace escort

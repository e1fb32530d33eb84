#pragma once

// The one guard around game code. Every hook, UI press, delayed call and routine step the
// engine runs goes through it, and so does a tool that calls into the game from outside a
// hook: a Fault stops that one piece of code, and is counted and traced under the name `where`
// gives. Anything else thrown is no fault of the scene's and goes on up.
#include "engine/core/Fault.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace escort {

// `where` is asked only once a fault has happened, so that steady play builds no text.
template <class Where, class Work> void runGuarded(World& world, Where&& where, Work&& work)
{
    try {
        work();
    } catch (const Fault& fault) {
        world.reportFault(fault.kind(), where(), fault.what());
    }
}

template <class Hook> void World::guarded(Behaviour& behaviour, const char* hookName, Hook&& hook)
{
    runGuarded(
        *this, [&] { return behaviour.type().name + " " + hookName; }, hook);
}

}  // namespace escort

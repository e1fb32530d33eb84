/*
 * Suspending on a Wait queues the coroutine with the scheduler of its owner's world.
 */
#include "engine/time/Routine.h"

#include "engine/core/World.h"

namespace escort {

void Wait::await_suspend(Routine::Handle routine) const
{
    Behaviour& owner = *routine.promise().owner;
    owner.world().scheduler().wakeAfter(routine, seconds);
}

}  // namespace escort

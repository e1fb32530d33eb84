/*
 * Queues a suspended coroutine with its owner's scheduler, reading the owner that Scheduler::start
 * put in the promise.
 */
#include "engine/time/Routine.h"

#include "engine/core/Engine.h"

namespace escort {

void Wait::await_suspend(Routine::Handle routine) const
{
    Behaviour& owner = *routine.promise().owner;
    owner.engine().scheduler().wakeAfter(routine, seconds);
}

}  // namespace escort

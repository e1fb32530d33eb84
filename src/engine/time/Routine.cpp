#include "engine/time/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Fault.h"

namespace escort {

void Routine::promise_type::unhandled_exception() noexcept
{
    try {
        throw;
    } catch (const Fault& f) {
        fault.emplace(f.kind(), f.what());
    } catch (...) {
        error = std::current_exception();
    }
}

void Wait::await_suspend(Routine::Handle routine) const
{
    Behaviour& owner = *routine.promise().owner;
    owner.engine().scheduler().wakeAfter(routine, seconds);
}

}  // namespace escort

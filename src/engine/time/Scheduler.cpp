#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"

namespace escort {

Scheduler::~Scheduler()
{
    for (Step& s : heap_)
        if (s.routine) s.routine.destroy();
}

void Scheduler::push(Step step)
{
    heap_.push_back(std::move(step));
    std::push_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::wakeAfter(Routine::Handle routine, float seconds)
{
    Behaviour& owner = *routine.promise().owner;
    push({clock_.now() + seconds, nextOrder_++, &owner, owner.lifeline(), routine, nullptr, {}});
}

void Scheduler::callAfter(Behaviour& owner, MethodThunk method, std::string_view name, float seconds)
{
    push({clock_.now() + seconds, nextOrder_++, &owner, owner.lifeline(), nullptr, method, name});
}

void Scheduler::start(Behaviour& owner, Routine routine, Engine& engine)
{
    Routine::Handle handle = routine.release();
    if (!handle) return;
    ++started_;
    handle.promise().owner = &owner;
    resume(handle, owner, engine);
}

void Scheduler::resume(Routine::Handle routine, Behaviour& owner, Engine& engine)
{
    routine.resume();
    if (!routine.done()) return;  // waiting again
    // It ran to its end, or what it threw ended it: a fault stops this routine alone, as it
    // would a hook.
    const std::exception_ptr thrown = routine.promise().thrown;
    routine.destroy();
    if (thrown)
        runGuarded(
            engine, [&] { return owner.type().name + " routine"; }, [&] { std::rethrow_exception(thrown); });
}

void Scheduler::run(Step& step, Engine& engine)
{
    if (!step.ownerLine.alive()) {
        if (step.routine) step.routine.destroy();
        return;
    }
    if (step.routine) {
        resume(step.routine, *step.owner, engine);
        return;
    }
    runGuarded(
        engine, [&] { return step.owner->type().name + " delayed call " + std::string(step.name); },
        [&] { step.method(*step.owner); });
}

void Scheduler::runDue(Engine& engine)
{
    const double now = clock_.now() + Clock::kDueTolerance;
    const std::uint64_t scheduledBefore = nextOrder_;
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Step step = std::move(heap_.back());
        heap_.pop_back();
        if (step.order >= scheduledBefore)
            later_.push_back(std::move(step));
        else
            run(step, engine);
    }
    for (Step& s : later_) push(std::move(s));
    later_.clear();
}

void Scheduler::dropEnded()
{
    auto ended = std::partition(heap_.begin(), heap_.end(), [](const Step& s) { return s.ownerLine.alive(); });
    for (auto it = ended; it != heap_.end(); ++it)
        if (it->routine) it->routine.destroy();
    heap_.erase(ended, heap_.end());
    std::make_heap(heap_.begin(), heap_.end(), later);
}

}  // namespace escort

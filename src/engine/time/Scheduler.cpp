#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"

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
    auto& promise = routine.promise();
    if (promise.fault) {
        engine.reportFault(promise.fault->first, owner.type().name + " routine", promise.fault->second);
        promise.fault.reset();
    }
    if (routine.done()) {
        const std::exception_ptr error = promise.error;
        routine.destroy();
        if (error) std::rethrow_exception(error);
    }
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
    try {
        step.method(*step.owner);
    } catch (const Fault& f) {
        engine.reportFault(f.kind(), step.owner->type().name + " delayed call " + std::string(step.name), f.what());
    }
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

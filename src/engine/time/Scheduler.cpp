/*
 * Keeps waiting routines and delayed calls in two heaps, one on scaled time and one on unscaled,
 * and runs those that have come due. A started routine runs at once; each Wait pushes its handle
 * back through wakeAfter(), so while it waits the heap owns its suspended frame. runDue() takes
 * the scaled steps first, then the unscaled ones. A step whose owner is gone is dropped unrun.
 */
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

void Scheduler::makeRoom()
{
    constexpr std::size_t kFew = 256;
    for (std::vector<Step>* heap : {&heap_, &unscaled_}) heap->reserve(2 * heap->size() + kFew);
}

void Scheduler::push(std::vector<Step>& heap, Step step)
{
    heap.push_back(std::move(step));
    std::push_heap(heap.begin(), heap.end(), later);
}

void Scheduler::wakeAfter(Routine::Handle routine, float seconds)
{
    Behaviour& owner = *routine.promise().owner;
    push(heap_, {clock_.now() + seconds, nextOrder_++, &owner, owner.lifeline(), routine, nullptr, {}});
}

void Scheduler::callAfter(Behaviour& owner, MethodThunk method, std::string_view name, float seconds)
{
    push(heap_, {clock_.now() + seconds, nextOrder_++, &owner, owner.lifeline(), nullptr, method, name});
}

void Scheduler::callAfterUnscaled(Behaviour& owner, MethodThunk method, std::string_view name, float seconds)
{
    push(unscaled_, {clock_.runTime() + seconds, nextOrder_++, &owner, owner.lifeline(), nullptr, method, name});
}

void Scheduler::start(Behaviour& owner, Routine routine, World& world)
{
    Routine::Handle handle = routine.release();
    if (!handle) return;
    ++started_;
    // Set before the first resume: the routine's first wait reads its owner from the promise.
    handle.promise().owner = &owner;
    resume(handle, owner, world);
}

void Scheduler::resume(Routine::Handle routine, Behaviour& owner, World& world)
{
    routine.resume();
    if (!routine.done()) return;  // waiting again
    // It ran to its end, or what it threw ended it: a fault stops this routine alone, as it
    // would a hook.
    const std::exception_ptr thrown = routine.promise().thrown;
    // The exception pointer was copied out first, since the promise dies with the frame.
    routine.destroy();
    if (thrown)
        runGuarded(
            world, [&] { return owner.type().name + " routine"; }, [&] { std::rethrow_exception(thrown); });
}

void Scheduler::run(Step& step, World& world)
{
    if (!step.ownerLine.alive()) {
        if (step.routine) step.routine.destroy();
        return;
    }
    if (step.routine) {
        resume(step.routine, *step.owner, world);
        return;
    }
    runGuarded(
        world, [&] { return step.owner->type().name + " delayed call " + std::string(step.name); },
        [&] { step.method(*step.owner); });
}

void Scheduler::runDue(World& world)
{
    // Steps queued during this phase get this number or a higher one and are held for the next
    // phase: with 7 here, a routine that waits 0 seconds is queued again as 7 and set aside, where
    // running it at once could loop forever.
    const std::uint64_t scheduledBefore = nextOrder_;
    runDueIn(heap_, clock_.now(), scheduledBefore, world);
    runDueIn(unscaled_, clock_.runTime(), scheduledBefore, world);
}

void Scheduler::runDueIn(std::vector<Step>& heap, double now, std::uint64_t scheduledBefore, World& world)
{
    now += Clock::kDueTolerance;
    while (!heap.empty() && heap.front().due <= now) {
        // Taken off the heap before it runs, as the step may push to this same vector and move its
        // storage.
        std::pop_heap(heap.begin(), heap.end(), later);
        Step step = std::move(heap.back());
        heap.pop_back();
        if (step.order >= scheduledBefore)
            later_.push_back(std::move(step));
        else
            run(step, world);
    }
    for (Step& s : later_) push(heap, std::move(s));
    later_.clear();
}

void Scheduler::dropEnded()
{
    for (std::vector<Step>* heap : {&heap_, &unscaled_}) {
        auto ended = std::partition(heap->begin(), heap->end(), [](const Step& s) { return s.ownerLine.alive(); });
        for (auto it = ended; it != heap->end(); ++it)
            if (it->routine) it->routine.destroy();
        heap->erase(ended, heap->end());
        // Partitioning upsets the heap order that push and pop rely on.
        std::make_heap(heap->begin(), heap->end(), later);
    }
}

}  // namespace escort

// The frame loop: the one place where the order of hooks is decided. docs/engine.md describes
// it for game code; keep the two in step.
#include <algorithm>
#include <iterator>

#include "engine/core/Guarded.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace escort {

namespace {

bool byOrder(const Behaviour* a, const Behaviour* b)
{
    return a->order() < b->order();
}

bool ticks(const Behaviour& b)
{
    return b.hasStarted() && b.enabled && b.isAlive() && b.object().isActive();
}

}  // namespace

// Behaviours created since the last phase boundary join the tick list in their place in the
// order. Joining only between phases keeps a phase's iteration stable while hooks clone.
void World::joinPending()
{
    if (joining_.empty()) return;
    std::sort(joining_.begin(), joining_.end(), byOrder);
    // Merged into a list kept from the last time, not in place: an in-place merge borrows a
    // buffer from the heap every time.
    merged_.clear();
    std::merge(
        behaviours_.begin(), behaviours_.end(), joining_.begin(), joining_.end(), std::back_inserter(merged_), byOrder);
    behaviours_.swap(merged_);
    for (Tickers* tickers : {&physicsTickers_, &frameTickers_, &lateTickers_}) join(*tickers);
    joining_.clear();
    // The two trade places at every join: the one that grew lends its room to the other now,
    // in the frame that made the new behaviours, not in some later steady frame.
    if (merged_.capacity() < behaviours_.capacity()) merged_.reserve(behaviours_.capacity());
}

// The newcomers with that hook of their own join its list, as all join behaviours_.
void World::join(Tickers& tickers)
{
    joiningTickers_.clear();
    for (Behaviour* b : joining_)
        if (b->type().ticks.*tickers.hook) joiningTickers_.push_back(b);
    if (joiningTickers_.empty()) return;
    tickers.merged.clear();
    std::merge(tickers.list.begin(), tickers.list.end(), joiningTickers_.begin(), joiningTickers_.end(),
        std::back_inserter(tickers.merged), byOrder);
    tickers.list.swap(tickers.merged);
    if (tickers.merged.capacity() < tickers.list.capacity()) tickers.merged.reserve(tickers.list.capacity());
}

// First-frame hooks of every behaviour that is ready: its object active and itself enabled.
// Others wait until they are. Behaviours made by these hooks are started in the same pass.
void World::startPending()
{
    joinPending();
    if (pendingStart_.empty()) return;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b->isAlive()) continue;
        if (!b->enabled || !b->object().isActive()) {
            stillWaiting_.push_back(b);
            continue;
        }
        b->started_ = true;
        guarded(*b, "first-frame hook", [&] { b->onFirstFrame(); });
    }
    pendingStart_.swap(stillWaiting_);
    stillWaiting_.clear();
    // These two trade places too: each keeps the room of the larger.
    const std::size_t room = std::max(pendingStart_.capacity(), stillWaiting_.capacity());
    pendingStart_.reserve(room);
    stillWaiting_.reserve(room);
    joinPending();
}

// Only the behaviours with that hook of their own: calling Behaviour's empty one would change
// nothing.
template <class Hook> void World::tickAll(const Tickers& tickers, const char* hookName, Hook&& hook)
{
    const std::size_t count = tickers.list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour& b = *tickers.list[i];
        if (ticks(b)) guarded(b, hookName, [&] { hook(b); });
    }
}

void World::runFrame(double realSeconds)
{
    // 1. Input: first-frame hooks of what is new, then taps and UI presses. The frame time is
    //    taken after them, so a time scale set by a first-frame hook or a tap holds this frame.
    startPending();
    takeInput();

    // 2. Time.
    clock_.advance(realSeconds);

    // 3. Physics ticks due, each: every behaviour's physics tick (frame time = the fixed step),
    //    one step of the physics world, then the trigger contacts that began in it.
    while (clock_.physicsTickDue()) {
        startPending();
        clock_.beginPhysicsTick();
        tickAll(physicsTickers_, "physics tick", [](Behaviour& b) { b.onPhysicsTick(); });
        stepPhysics(clock_.fixedStep());
        clock_.endPhysicsTick();
    }

    // 4. Frame ticks.
    startPending();
    tickAll(frameTickers_, "frame tick", [](Behaviour& b) { b.onFrameTick(); });

    // 5. Delayed calls and routine steps that have come due.
    scheduler_.runDue(*this);

    // 6. Late ticks.
    startPending();
    tickAll(lateTickers_, "late tick", [](Behaviour& b) { b.onLateTick(); });

    // 7. Drawing.
    draw();

    // 8. Removal of what was destroyed this frame.
    removeDestroyed();

    // What the first frame of a scene laid out (a level's generated props) has its room now,
    // before the steady frames that clone more.
    if (!laidOut_) {
        laidOut_ = true;
        makeRoom();
        takeRoom();
    }

    // 9. A requested reload of the current scene.
    if (reloadRequested_) {
        reloadRequested_ = false;
        loadAgain();
    }
    clock_.endFrame();
}

}  // namespace escort

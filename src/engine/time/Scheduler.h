#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Lifeline.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

namespace escort {

class Behaviour;
class World;
using MethodThunk = void (*)(Behaviour&);

// Delayed calls and routine wakes, in one min-heap ordered by due time, then by the order
// they were scheduled. A wake costs a heap operation, not a scan of everything pending. What
// is scheduled while the routine phase runs waits for the next phase, so a wait of 0 resumes
// next frame and nothing can spin within one frame.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) { }
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The routine's owner is its promise's owner.
    void wakeAfter(Routine::Handle routine, float seconds);
    void callAfter(Behaviour& owner, MethodThunk method, std::string_view name, float seconds);
    // The same after `seconds` of unscaled time: it comes due whatever the time scale, while
    // the game stands still as well. Such calls run after the scaled ones due in the same phase.
    void callAfterUnscaled(Behaviour& owner, MethodThunk method, std::string_view name, float seconds);

    // Runs at once up to the routine's first wait.
    void start(Behaviour& owner, Routine routine, World& world);

    // The routine phase: everything due by now, in order.
    void runDue(World& world);

    // Drops what belongs to destroyed objects (their routines end with them).
    void dropEnded();
    // Room for as many waits again as are pending, and a few: taken as a scene loads, not in the
    // frames that start routines.
    void makeRoom();
    std::size_t pending() const noexcept { return heap_.size() + unscaled_.size(); }
    // Routines started since the scheduler began, for tools that watch what a frame did.
    std::uint64_t routinesStarted() const noexcept { return started_; }

private:
    struct Step {
        double due;
        std::uint64_t order;
        Behaviour* owner;
        LifelineHandle ownerLine;
        Routine::Handle routine;  // empty for a delayed call
        MethodThunk method;
        std::string_view name;  // of the delayed call's method
    };
    static bool later(const Step& a, const Step& b) noexcept
    {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
    static void push(std::vector<Step>& heap, Step step);
    void runDueIn(std::vector<Step>& heap, double now, std::uint64_t scheduledBefore, World& world);
    void resume(Routine::Handle routine, Behaviour& owner, World& world);
    void run(Step& step, World& world);

    const Clock& clock_;
    std::vector<Step> heap_;  // due in scaled time
    std::vector<Step> unscaled_;  // due in unscaled time
    std::vector<Step> later_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t started_ = 0;
};

}  // namespace escort

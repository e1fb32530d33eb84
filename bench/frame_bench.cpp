// Simulation cost per frame (everything but drawing) of the frames the budgets name, each reached
// by playing the game (bench/support/Moments.h). One iteration plays one moment afresh and times
// each of its frames, by the thread's CPU time and by the wall clock; the counters give the 50th
// and 99th percentile and the worst frame over all iterations, and what the frames were seen to
// hold.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "support/FrameTimes.h"
#include "support/Moments.h"

namespace escort::bench {
namespace {

template <Plan (*Make)()> void playFrames(benchmark::State& state)
{
    FrameTimes times;
    HeldRanges seen;
    try {
        for (auto _ : state) {
            const auto moment = play(Make());
            moment->arrive();
            double seconds = 0.0;
            for (int f = 0; f < moment->frames(); ++f) {
                moment->prepare();
                const Stopwatch frame;
                moment->step();
                times.add(frame);
                seconds += frame.wallMilliseconds() * 1e-3;
                moment->look(seen);
            }
            state.SetIterationTime(seconds);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    times.report(state);
    seen.report(state);
}

// The physics step of a pile of 576 pieces that really falls: the tower yard at 50 frames a second,
// one physics step in every frame, each frame timed from the first knock until the last piece lies
// still. A frame is the step and the little else the yard's behaviours do; its mean is reported too,
// as the budget speaks of every step while the pile falls.
void fallingSteps(benchmark::State& state)
{
    FrameTimes times;
    double sum = 0.0;
    double longest = 0.0;
    std::size_t steps = 0;
    try {
        for (auto _ : state) {
            const auto moment = play(towersFallingSteps());
            moment->arrive();
            double seconds = 0.0;
            double falling = 0.0;
            bool fell = false;
            for (int f = 0; f < moment->frames(); ++f) {
                moment->prepare();
                const Stopwatch frame;
                moment->step();
                const double cpu = frame.cpuMilliseconds();
                const double wall = frame.wallMilliseconds();
                seconds += wall * 1e-3;
                const bool moving = piecesMoving(moment->engine());
                // From the first knock until the pile lies still.
                if (!moving && fell) break;
                fell = fell || moving;
                if (!fell) continue;
                times.add(wall, cpu);
                sum += cpu;
                falling += 1.0 / 50.0;
                ++steps;
            }
            longest = std::max(longest, falling);
            state.SetIterationTime(seconds);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    times.report(state);
    state.counters["mean_ms"] = steps > 0 ? sum / double(steps) : 0.0;
    state.counters["falling_s"] = longest;
}

// The coin shower with the saved state on disk as the game keeps it: every coin that arrives
// writes "money" to the save file.
Plan coinShowerSaved()
{
    Plan plan = coinShower();
    plan.saveFolder = std::filesystem::path(ESCORT_BENCH_OUT) / "coin-shower-save";
    std::filesystem::remove_all(plan.saveFolder);
    return plan;
}

BENCHMARK(playFrames<runnerFullSquad>)
    ->Name("frames/runner_full_squad")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(playFrames<runnerPlay>)
    ->Name("frames/runner_play")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(playFrames<domeFullest>)
    ->Name("frames/dome_fullest")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(playFrames<domePlay>)
    ->Name("frames/dome_play")
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(playFrames<towersFalling>)
    ->Name("frames/towers_falling")
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(fallingSteps)
    ->Name("frames/towers_falling_steps")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(playFrames<coinShower>)
    ->Name("frames/coin_shower")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(playFrames<coinShowerSaved>)
    ->Name("frames/coin_shower_saved")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace escort::bench

BENCHMARK_MAIN();

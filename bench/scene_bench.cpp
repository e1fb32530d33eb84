// Scene load and reload for both level types and the result screen's own scene; and the load of a
// dome road with more and more towers (its own 18 and up to 126 standing beside it), to show how
// the cost of a load grows with what the scene holds. The game loads
// the current scene again at every level end: a reload is timed from the frame that asks for it
// (the old scene goes and the file is read afresh at its end) through the next frame, whose
// first-frame hooks lay the level out (the dome's generator makes its clones there). A first load
// is a fresh engine reading the scene and its templates, through its first frame.
#include <benchmark/benchmark.h>

#include "support/BenchScenes.h"
#include "support/DomeSeeds.h"
#include "support/Moments.h"

namespace escort::bench {
namespace {

RunOptions optionsFor(const std::string& scene, std::uint64_t seed)
{
    RunOptions options;
    options.scene = gameScene(scene).string();
    options.seed = seed;
    return options;
}

void firstLoad(benchmark::State& state, const std::string& scene, std::uint64_t seed)
{
    int objects = 0;
    for (auto _ : state) {
        HeadlessRun run(optionsFor(scene, seed));
        run.step();
        state.PauseTiming();
        objects = countObjects(run.engine());
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
}

void reload(benchmark::State& state, const std::string& scene, std::uint64_t seed)
{
    HeadlessRun run(optionsFor(scene, seed));
    run.step();
    for (auto _ : state) {
        state.PauseTiming();
        // The same layout every time: the generator draws from the start again.
        run.engine().random().reseed(seed);
        run.engine().reloadScene();
        state.ResumeTiming();
        run.step();
        run.step();
    }
    state.counters["objects"] = countObjects(run.engine());
}

// The road of 18 towers, with as many again beside it, three times and seven times as many: from
// the engine made to the first step of physics after the generator's clones.
void loadWithTowers(benchmark::State& state)
{
    const int towers = static_cast<int>(state.range(0));
    RunOptions options;
    options.scene = domeWithTowersBeside(towers - 18).string();
    options.seed = kAllTowersDomeSeed;
    int objects = 0;
    for (auto _ : state) {
        HeadlessRun run(options);
        run.step();
        run.step();
        state.PauseTiming();
        objects = countObjects(run.engine());
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["towers"] = towers;
}

BENCHMARK_CAPTURE(firstLoad, runner, std::string("runner"), 1)->Name("load/runner")->Unit(benchmark::kMillisecond);
BENCHMARK(loadWithTowers)->Name("load/dome_towers")->Arg(18)->Arg(36)->Arg(72)->Arg(144)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstLoad, dome, std::string("dome"), kFullestDomeSeed)
    ->Name("load/dome")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstLoad, results, std::string("results"), 1)->Name("load/results")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reload, runner, std::string("runner"), 1)->Name("reload/runner")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reload, dome, std::string("dome"), kFullestDomeSeed)
    ->Name("reload/dome")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reload, results, std::string("results"), 1)->Name("reload/results")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace escort::bench

BENCHMARK_MAIN();

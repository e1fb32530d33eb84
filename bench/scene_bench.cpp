// Scene load and reload for both level types and the result screen's own scene. The game loads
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

BENCHMARK_CAPTURE(firstLoad, runner, std::string("runner"), 1)->Name("load/runner")->Unit(benchmark::kMillisecond);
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

// Drawing the frames the budgets name (bench/support/Moments.h): the CPU time to build each
// frame's draw list from the scene, every frame; and one frame in 20 drawn into an offscreen
// 1080x1920 frame through the driver, with the draw calls, triangles and instances it took.
// The driver here is Mesa's software renderer on the benchmark's one core, so its frame time
// compares scenes with each other; a phone's GPU is another matter.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "engine/platform/Window.h"
#include "support/Moments.h"
#include "support/TimedDrawer.h"

namespace escort::bench {
namespace {

constexpr glm::ivec2 kPhoneScreen{1080, 1920};
constexpr int kDrawEvery = 20;

template <Plan (*Make)()> void drawFrames(benchmark::State& state)
{
    std::unique_ptr<TimedDrawer> drawer;
    try {
        drawer = std::make_unique<TimedDrawer>(kPhoneScreen, kDrawEvery);
    } catch (const platform::GraphicsUnavailable& e) {
        state.SkipWithError(e.what());
        return;
    }
    try {
        for (auto _ : state) {
            const auto moment = play(Make());
            moment->engine().setDrawer(drawer.get());
            drawer->setRecording(false);
            moment->arrive();
            drawer->setRecording(true);
            for (int f = 0; f < moment->frames(); ++f) {
                moment->prepare();
                moment->step();
            }
            moment->engine().setDrawer(nullptr);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    drawer->buildTimes().report(state, "list_");
    drawer->drawTimes().report(state, "software_");
    const render::FrameStats& most = drawer->mostStats();
    state.counters["draw_calls_max"] = most.drawCalls;
    state.counters["triangles_max"] = double(most.triangles);
    state.counters["instances_max"] = most.instances;
    state.counters["shadows_max"] = most.shadows;
    state.counters["quads_max"] = most.quads;
}

BENCHMARK(drawFrames<runnerFullSquad>)->Name("draw/runner_full_squad")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(drawFrames<domeFullest>)->Name("draw/dome_fullest")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(drawFrames<towersFalling>)->Name("draw/towers_falling")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(drawFrames<coinShower>)->Name("draw/coin_shower")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace escort::bench

BENCHMARK_MAIN();

// Heap allocations per frame in steady play, counted by a replaced operator new: the runner's
// cycle 1 running after Start, and the fullest dome level played; each once as headless play
// runs it and once with every frame's draw list built from the scene, as the window does. A frame
// that writes a line of the trace (a fault, a saved value, a result, a sound heard: the line is
// built as JSON) allocates by design. A frame that clones an object or starts a routine, and tells
// nothing, takes what it makes from the world's own heap (engine/core/BlockPool.h), which takes
// its room as the scene loads, and should allocate nothing, as every other frame, a steady one,
// should. The counters give all three kinds, so a frame that allocates shows up beside the frames
// that may. Each level is played twice in one run, loaded again between as at every level end:
// the first lap is a fresh process, whose lists still grow to the size the level needs; the
// second is the game as it runs from then on. The sounding rows play with sound on, as the
// window does: every sound asked for goes to a mixer, which mixes each frame's samples inside the
// count, as the audio device's thread would.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneView.h"
#include "support/Moments.h"
#include "tests/support/CountedAllocations.h"

namespace escort::bench {
namespace {

// Builds every frame's draw list, as the window does before handing it to the driver.
class ListBuilder final : public FrameDrawer {
public:
    void draw(Engine& engine) override
    {
        render::ViewSettings settings;
        settings.framebufferSize = {1080, 1920};
        settings.frameSeconds = engine.clock().frameTime();
        view_.build(engine, settings, list_);
    }

private:
    render::SceneView view_;
    render::DrawList list_;
};

struct Tally {
    long long frames = 0;
    long long allocations = 0;
    long long worst = 0;
    void add(long long count)
    {
        ++frames;
        allocations += count;
        worst = std::max(worst, count);
    }
};

template <Plan (*Make)(), bool Drawn, bool Sounding = false> void countAllocations(benchmark::State& state)
{
    Tally steady[2];
    Tally making[2];  // cloned or started a routine, and told nothing
    Tally telling[2];
    ListBuilder builder;
    std::vector<float> samples(2 * kSampleRate / 60);  // a frame's worth
    long long mixing = 0;
    try {
        for (auto _ : state) {
            const auto moment = play(Make(), 2);
            if (Drawn) moment->engine().setDrawer(&builder);
            Audio& audio = moment->engine().audio();
            audio.book().readAll();
            const SoundBank bank(audio.book());
            Mixer mixer(bank);
            if (Sounding) audio.setOutput(&mixer);
            for (int lap = 0; lap < 2; ++lap) {
                moment->arrive();
                for (int f = 0; f < moment->frames(); ++f) {
                    moment->prepare();
                    Engine& engine = moment->engine();
                    const std::uint64_t clones = engine.clonesMade();
                    const std::uint64_t starts = engine.scheduler().routinesStarted();
                    const std::uint64_t lines = engine.trace().linesWritten();
                    long long made = 0;
                    {
                        const heap::AllocationWindow window;
                        moment->step();
                        if (Sounding) {
                            // The device's thread mixes in every frame, busy or steady: never a heap.
                            const long long before = heap::allocations.load();
                            mixer.mix(samples);
                            mixing += heap::allocations.load() - before;
                        }
                        made = window.count();
                    }
                    const bool cloned = engine.clonesMade() > clones;
                    const bool started = engine.scheduler().routinesStarted() > starts;
                    const bool told = engine.trace().linesWritten() > lines;
                    (told ? telling : cloned || started ? making : steady)[lap].add(made);
                }
            }
            audio.setOutput(nullptr);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (Sounding) state.counters["mixer_allocs"] = double(mixing);
    for (int lap = 0; lap < 2; ++lap) {
        const std::string prefix = lap == 0 ? "first_" : "later_";
        state.counters[prefix + "steady_frames"] = double(steady[lap].frames);
        state.counters[prefix + "steady_allocs"] = double(steady[lap].allocations);
        state.counters[prefix + "steady_allocs_max"] = double(steady[lap].worst);
        state.counters[prefix + "making_frames"] = double(making[lap].frames);
        state.counters[prefix + "making_allocs"] = double(making[lap].allocations);
        state.counters[prefix + "making_allocs_max"] = double(making[lap].worst);
        state.counters[prefix + "telling_frames"] = double(telling[lap].frames);
        state.counters[prefix + "telling_allocs_per_frame"] =
            telling[lap].frames > 0 ? double(telling[lap].allocations) / double(telling[lap].frames) : 0.0;
    }
}

BENCHMARK(countAllocations<runnerPlay, false>)
    ->Name("allocations/runner_play")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(countAllocations<domePlay, false>)
    ->Name("allocations/dome_play")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(countAllocations<runnerPlay, false, true>)
    ->Name("allocations/runner_play_sounding")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(countAllocations<domePlay, false, true>)
    ->Name("allocations/dome_play_sounding")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(countAllocations<runnerPlay, true>)
    ->Name("allocations/runner_play_drawn")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(countAllocations<domePlay, true>)
    ->Name("allocations/dome_play_drawn")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace escort::bench

BENCHMARK_MAIN();

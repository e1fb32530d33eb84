// The cost of a routine wake with thousands pending: the coin shower starts 5,000 at once.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"
#include "engine/store/MemoryStore.h"

namespace escort {
namespace {

class Sleeper final : public Behaviour {
public:
    static void describe(TypeBuilder<Sleeper>&) { }
    std::int64_t wakes = 0;
    Routine SleepLoop(float first)
    {
        co_await Wait{first};
        for (;;) {
            ++wakes;
            co_await Wait{0.5f};
        }
    }
};
const bool registered = registerComponent<Sleeper>("BenchSleeper");

void pendingRoutines(benchmark::State& state)
{
    MemoryStore store;
    Analytics analytics(std::make_unique<MemoryOutbox>());
    Engine engine(EngineServices{store, analytics, ESCORT_SOURCE_ASSETS});
    SceneObject& holder = engine.createObject("Holder");
    auto& sleeper = engine.addComponent<Sleeper>(holder);
    const auto count = static_cast<int>(state.range(0));
    // Spread over half a second, so that each 60 Hz frame wakes about count / 30 of them.
    for (int i = 0; i < count; ++i) sleeper.startRoutine(sleeper.SleepLoop(float(i % 30) / 60.0f));
    for (auto _ : state) engine.runFrame(1.0 / 60.0);
    state.counters["wakes/frame"] = benchmark::Counter(double(sleeper.wakes) / double(state.iterations()));
    // Seconds per wake, printed with an SI prefix ("150n" is 150 ns).
    state.counters["per_wake"] =
        benchmark::Counter(double(sleeper.wakes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(pendingRoutines)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace escort

BENCHMARK_MAIN();

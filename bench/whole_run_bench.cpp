// Whole runs of the `escort` binary, each a process of its own. Headless: a whole level as a
// multiple of real time (by the wall clock and by the process's own CPU time, which a busy
// machine disturbs less), and the process's peak resident memory; the start-up from launch to
// the end of the first frame, which is all a headless run draws. Windowed (when there is a
// display, such as the virtual one tools/bench.sh starts): launch to the first frame drawn and
// shown, and the peak memory of a whole level played in the window. The game played is this
// build's, or the one ESCORT_UNDER_TEST names.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/BenchScenes.h"
#include "support/DomeSeeds.h"

extern char** environ;

namespace escort::bench {
namespace {

struct Finished {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double peakMegabytes = 0.0;
};

// Runs `escort` with these arguments, its output thrown away, with its cache folder (where
// a window keeps the baked UI font) in `cacheFolder`.
Finished runEscort(const std::vector<std::string>& arguments, const std::string& cacheFolder)
{
    std::vector<std::string> settings{"XDG_CACHE_HOME=" + cacheFolder};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("XDG_CACHE_HOME=", 0) != 0) settings.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& s : settings) env.push_back(s.data());
    env.push_back(nullptr);

    // ESCORT_UNDER_TEST plays another build's game the same way: a before beside an after.
    const char* underTest = std::getenv("ESCORT_UNDER_TEST");
    std::vector<std::string> words{underTest != nullptr && *underTest != '\0' ? underTest : ESCORT_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) throw std::runtime_error("cannot start " + words[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) throw std::runtime_error("lost the escort process");
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("escort " + arguments.front() + " failed with status " + std::to_string(status));
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return {std::chrono::duration<double>(end - start).count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
        double(usage.ru_maxrss) / 1024.0};
}

std::string source(const std::string& relative)
{
    return std::string(ESCORT_SOURCE_DIR) + "/" + relative;
}

enum class Cache { Warm, Cold };

// `gameSeconds` of play; the counters give the real-time multiples and the peak memory. A warm
// cache is the one of a game that has started before; a cold one is empty, as after installing.
void wholeRun(benchmark::State& state, double gameSeconds, const std::vector<std::string>& arguments, bool window,
    Cache cache = Cache::Warm)
{
    if (window && std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display for a window (tools/bench.sh starts a virtual one)");
        return;
    }
    const std::string warmCache = std::string(ESCORT_BENCH_OUT) + "/cache";
    const std::string coldCache = std::string(ESCORT_BENCH_OUT) + "/cold-cache";
    double seconds = 0.0;
    double cpu = 0.0;
    double peak = 0.0;
    try {
        if (window && cache == Cache::Warm) runEscort(arguments, warmCache);
        for (auto _ : state) {
            if (cache == Cache::Cold) {
                state.PauseTiming();
                std::filesystem::remove_all(coldCache);
                state.ResumeTiming();
            }
            const Finished run = runEscort(arguments, cache == Cache::Cold ? coldCache : warmCache);
            state.SetIterationTime(run.seconds);
            seconds += run.seconds;
            cpu += run.cpuSeconds;
            peak = std::max(peak, run.peakMegabytes);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const double played = gameSeconds * double(state.iterations());
    state.counters["times_real_time"] = played / seconds;
    state.counters["times_real_time_cpu"] = played / cpu;
    state.counters["cpu_ms"] = cpu * 1e3 / double(state.iterations());
    state.counters["peak_rss_mb"] = peak;
}

// One runner level played by the autoplay bot: Start, the road, the finish, the victory menu,
// the reward taken and the level loaded again at 18.9 s.
const std::vector<std::string> kRunnerLevel = {"sim", "--scene", "runner", "--bot", "--seconds", "19"};
// The same, on each of the ten layouts: every one of them is won and loaded again at 18.98 s.
std::vector<std::string> runnerLayout(int layout)
{
    return {"sim", "--scene", "runner", "--bot", "--level", std::to_string(layout), "--seconds", "19"};
}
// The dome level played by the autoplay bot up the ladder, the reward taken and the level loaded
// again (45 s at 50 frames a second), on the road of a seed.
std::vector<std::string> domeRoad(std::uint64_t seed)
{
    return {"sim", "--scene", "dome", "--fps", "50", "--seed", std::to_string(seed), "--seconds", "45", "--bot"};
}
const std::vector<std::string> kDomeLevel = domeRoad(4);
// Launch, load, one frame.
const std::vector<std::string> kFirstFrame = {"sim", "--scene", "runner", "--seconds", "0.0167"};
// In a window: launch, load, one frame drawn and shown, quit.
const std::string kPlayData = std::string(ESCORT_BENCH_OUT) + "/play-data";
const std::vector<std::string> kFirstFrameInWindow = {
    "play", "--scene", "runner", "--fixed-fps", "60", "--quit-after", "0.001", "--data", kPlayData};
// In a window: cycle 1 won by a recorded finger (the reliability scenario's), 16 s of frames of 1/60 s.
const std::vector<std::string> kRunnerInWindow = {"play", "--scene", "runner", "--fixed-fps", "60", "--input",
    source("tests/run/scripts/win_cycle1.jsonl"), "--quit-after", "16", "--data", kPlayData};

BENCHMARK_CAPTURE(wholeRun, runner, 19.0, kRunnerLevel, false)
    ->Name("whole/runner_level")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeRun, dome, 45.0, kDomeLevel, false)
    ->Name("whole/dome_level")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The named dome roads, and every runner layout, by the bot.
const bool roadsAndLayouts = [] {
    const std::pair<const char*, std::uint64_t> roads[] = {{"whole/dome_road_fullest", kFullestDomeSeed},
        {"whole/dome_road_all_towers", kAllTowersDomeSeed}, {"whole/dome_road_dearest_of_200", kDearestOf200DomeSeed}};
    for (const auto& [name, seed] : roads) {
        benchmark::RegisterBenchmark(
            name, [seed](benchmark::State& state) { wholeRun(state, 45.0, domeRoad(seed), false); })
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // The dome level on seed 4 with towers standing beside the road, never reached: what sleeping
    // work costs.
    for (const int towers : {0, 18, 72}) {
        benchmark::RegisterBenchmark(("whole/dome_towers_beside_" + std::to_string(towers)).c_str(),
            [towers](benchmark::State& state) {
                std::vector<std::string> road = domeRoad(4);
                road[2] = domeWithTowersBeside(towers).string();
                wholeRun(state, 45.0, road, false);
            })
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (int layout = 1; layout <= 10; ++layout) {
        benchmark::RegisterBenchmark(("whole/runner_layout_" + std::to_string(layout)).c_str(),
            [layout](benchmark::State& state) { wholeRun(state, 19.0, runnerLayout(layout), false); })
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
BENCHMARK_CAPTURE(wholeRun, startup, 1.0 / 60.0, kFirstFrame, false)
    ->Name("whole/first_frame_headless")
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeRun, window_startup, 1.0 / 60.0, kFirstFrameInWindow, true)
    ->Name("whole/first_frame_window")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeRun, window_first_startup, 1.0 / 60.0, kFirstFrameInWindow, true, Cache::Cold)
    ->Name("whole/first_frame_window_first_launch")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeRun, window_runner, 16.0, kRunnerInWindow, true)
    ->Name("whole/runner_level_window")
    ->Iterations(1)
    ->Repetitions(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace escort::bench

BENCHMARK_MAIN();

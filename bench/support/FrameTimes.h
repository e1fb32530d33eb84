#pragma once

// Per-frame costs of a stretch of play, as the budgets speak of them: median, 99th percentile
// and worst, in milliseconds. Each frame is timed twice: by the wall clock, and by the CPU time
// of the thread that runs it, which leaves out the time the machine gave to other processes
// (a shared machine does) and also time spent waiting on the disk.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace escort::bench {

// Both clocks from start to stop.
class Stopwatch {
public:
    Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(threadCpu()) { }
    double wallMilliseconds() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_).count();
    }
    double cpuMilliseconds() const { return (threadCpu() - cpu_) * 1e3; }

private:
    static double threadCpu()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    std::chrono::steady_clock::time_point wall_;
    double cpu_;
};

class FrameTimes {
public:
    void add(double wallMilliseconds, double cpuMilliseconds)
    {
        wall_.push_back(wallMilliseconds);
        cpu_.push_back(cpuMilliseconds);
    }
    void add(const Stopwatch& frame) { add(frame.wallMilliseconds(), frame.cpuMilliseconds()); }

    // Counters PREFIXp50_ms, PREFIXp99_ms, PREFIXmax_ms (CPU time), PREFIXwall_p50_ms and so on
    // (wall clock), and PREFIXframes.
    void report(benchmark::State& state, const std::string& prefix = "")
    {
        if (cpu_.empty()) return;
        put(state, prefix, cpu_);
        put(state, prefix + "wall_", wall_);
        state.counters[prefix + "frames"] = double(cpu_.size());
    }

private:
    static void put(benchmark::State& state, const std::string& prefix, std::vector<double>& samples)
    {
        std::sort(samples.begin(), samples.end());
        const auto at = [&](double share) {
            return samples[std::min(samples.size() - 1, static_cast<std::size_t>(share * double(samples.size())))];
        };
        state.counters[prefix + "p50_ms"] = at(0.5);
        state.counters[prefix + "p99_ms"] = at(0.99);
        state.counters[prefix + "max_ms"] = samples.back();
    }

    std::vector<double> wall_;
    std::vector<double> cpu_;
};

}  // namespace escort::bench

#pragma once

// Per-frame costs of a stretch of play, as the budgets speak of them: median, 99th percentile
// and worst, in milliseconds.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace escort::bench {

class FrameTimes {
public:
    template <class Frame>
    void measure(Frame&& frame)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        samples_.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }

    void report(benchmark::State& state)
    {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        const auto at = [&](double share) {
            return samples_[std::min(samples_.size() - 1, static_cast<std::size_t>(share * double(samples_.size())))];
        };
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = samples_.back();
        state.counters["frames"] = double(samples_.size());
    }

private:
    std::vector<double> samples_;
};

}  // namespace escort::bench

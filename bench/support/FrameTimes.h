#pragma once

// Per-frame costs of a stretch of play, as the budgets speak of them: median, 99th percentile
// and worst, in milliseconds.
#include <algorithm>
#include <chrono>
#include <string>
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
        add(std::chrono::duration<double, std::milli>(end - start).count());
    }
    void add(double milliseconds) { samples_.push_back(milliseconds); }

    // Counters PREFIXp50_ms, PREFIXp99_ms, PREFIXmax_ms and PREFIXframes.
    void report(benchmark::State& state, const std::string& prefix = "")
    {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        const auto at = [&](double share) {
            return samples_[std::min(samples_.size() - 1, static_cast<std::size_t>(share * double(samples_.size())))];
        };
        state.counters[prefix + "p50_ms"] = at(0.5);
        state.counters[prefix + "p99_ms"] = at(0.99);
        state.counters[prefix + "max_ms"] = samples_.back();
        state.counters[prefix + "frames"] = double(samples_.size());
    }

private:
    std::vector<double> samples_;
};

}  // namespace escort::bench

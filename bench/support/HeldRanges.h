#pragma once

// What the frames of a moment held (guards, shots in flight, pieces falling, routines pending),
// noted after each frame, untimed: the report shows that the moment measured is the one named.
#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace escort::bench {

class HeldRanges {
public:
    void note(const std::string& what, double value)
    {
        auto [it, fresh] = ranges_.try_emplace(what, Range{value, value});
        if (!fresh) {
            it->second.least = std::min(it->second.least, value);
            it->second.most = std::max(it->second.most, value);
        }
    }
    double least(const std::string& what) const { return find(what).least; }
    double most(const std::string& what) const { return find(what).most; }

    // Counters "what_min" and "what_max".
    void report(benchmark::State& state) const
    {
        for (const auto& [what, range] : ranges_) {
            state.counters[what + "_min"] = range.least;
            state.counters[what + "_max"] = range.most;
        }
    }

private:
    struct Range {
        double least;
        double most;
    };
    Range find(const std::string& what) const
    {
        const auto it = ranges_.find(what);
        if (it == ranges_.end())
            return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
        return it->second;
    }
    std::map<std::string, Range> ranges_;
};

}  // namespace escort::bench

#pragma once

#include <cstdint>
#include <random>

namespace escort {

// The one seeded generator of the game: a seed and an input script reproduce a run exactly.
// The mapping to a range is our own (not the standard library's distributions), so a seed
// gives the same numbers on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(static_cast<std::uint32_t>(seed ^ (seed >> 32))) { }

    // Uniform integer in [low, high); `low` when the range is empty.
    std::int32_t range(std::int32_t low, std::int32_t high)
    {
        if (high <= low) return low;
        const std::uint32_t span = static_cast<std::uint32_t>(std::int64_t(high) - low);
        // Lemire's multiply-and-reject: unbiased, one draw nearly always.
        std::uint64_t product = std::uint64_t(engine_()) * span;
        std::uint32_t fraction = static_cast<std::uint32_t>(product);
        if (fraction < span) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
            while (fraction < threshold) {
                product = std::uint64_t(engine_()) * span;
                fraction = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::int32_t>(low + std::int64_t(product >> 32));
    }

    void reseed(std::uint64_t seed) { engine_.seed(static_cast<std::uint32_t>(seed ^ (seed >> 32))); }

private:
    std::mt19937 engine_;
};

}  // namespace escort

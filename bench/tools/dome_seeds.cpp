// Finds seeds whose dome level the generator fills the most: every pickup lane taken (81
// clones), or a tower on every building place (18 towers). The benchmarks play those seeds; this
// program says how they were found and finds new ones if the generator's draws ever change.
//
//   build/bench/dome_seeds [first seed] [seeds to try] [threads]
//
// The generator's 43 draws come first from a freshly seeded generator: three start places (of
// 10), the variant (of 3), 18 building draws (of 4) and 21 pickup-lane draws (of 5). A fast
// filter runs the Mersenne Twister for many seeds side by side up to the 43rd number, and every
// seed it passes is checked again with the game's own generator.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Random.h"

namespace {

constexpr int kDraws = 43;
constexpr int kFirstBuilding = 4;
constexpr int kFirstPickup = 22;
constexpr int kState = kDraws + 397 + 1;  // state words the first kDraws outputs read
constexpr int kLanes = 64;  // seeds run side by side

struct Layout {
    int towers = 0;
    int pickups = 0;  // clones
};

// The generator's draws, made with the game's own generator.
Layout layoutOf(std::uint64_t seed)
{
    escort::Random random(seed);
    for (int i = 0; i < 3; ++i) random.range(-60, -50);
    random.range(0, 3);
    Layout layout;
    for (int i = 0; i < 18; ++i) layout.towers += random.range(0, 4) <= 1 ? 1 : 0;
    for (int i = 0; i < 21; ++i) layout.pickups += random.range(0, 5) <= 1 ? 3 : 0;
    return layout;
}

std::uint32_t temper(std::uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

// Seeds [first, first + kLanes) whose first draws may give 81 clones (`full`) or 18 towers
// (`towers`); rejection in the range mapping is ignored here and settled by layoutOf.
void filter(std::uint32_t first, std::vector<std::uint32_t>& full, std::vector<std::uint32_t>& towers)
{
    alignas(64) static thread_local std::array<std::array<std::uint32_t, kLanes>, kState> mt;
    for (int l = 0; l < kLanes; ++l) mt[0][l] = first + std::uint32_t(l);
    for (int i = 1; i < kState; ++i)
        for (int l = 0; l < kLanes; ++l)
            mt[i][l] = 1812433253u * (mt[i - 1][l] ^ (mt[i - 1][l] >> 30)) + std::uint32_t(i);
    std::array<bool, kLanes> allPickups;
    std::array<bool, kLanes> allTowers;
    allPickups.fill(true);
    allTowers.fill(true);
    for (int i = kFirstBuilding; i < kDraws; ++i) {
        for (int l = 0; l < kLanes; ++l) {
            const std::uint32_t y = (mt[i][l] & 0x80000000u) | (mt[i + 1][l] & 0x7fffffffu);
            const std::uint32_t out = temper(mt[i + 397][l] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u));
            if (i < kFirstPickup)
                allTowers[l] = allTowers[l] && out < 0x80000000u;  // a draw of 0 or 1 out of 4
            else
                allPickups[l] = allPickups[l] && (std::uint64_t(out) * 5u >> 32) <= 1u;
        }
    }
    for (int l = 0; l < kLanes; ++l) {
        if (allPickups[l]) full.push_back(first + std::uint32_t(l));
        if (allTowers[l]) towers.push_back(first + std::uint32_t(l));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::uint64_t first = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const std::uint64_t count = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : (1ull << 28);
    const unsigned threads = argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : 4u;
    if (first + count > (1ull << 32)) {
        std::fprintf(stderr, "the game folds seeds to 32 bits: search below 4294967296\n");
        return 1;
    }
    std::mutex found;
    std::vector<std::uint64_t> full;
    std::vector<std::uint64_t> towers;
    std::vector<std::thread> workers;
    const std::uint64_t blocks = (count + kLanes - 1) / kLanes;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::vector<std::uint32_t> f;
            std::vector<std::uint32_t> w;
            for (std::uint64_t b = t; b < blocks; b += threads) filter(std::uint32_t(first + b * kLanes), f, w);
            const std::lock_guard lock(found);
            for (const std::uint32_t s : f)
                if (s >= first && s < first + count && layoutOf(s).pickups == 63) full.push_back(s);
            for (const std::uint32_t s : w)
                if (s >= first && s < first + count && layoutOf(s).towers == 18) towers.push_back(s);
        });
    }
    for (auto& w : workers) w.join();
    std::sort(full.begin(), full.end());
    std::sort(towers.begin(), towers.end());
    std::printf("searched seeds %llu to %llu\n", (unsigned long long)first, (unsigned long long)(first + count - 1));
    std::printf("81 clones (every pickup lane taken): %zu seeds\n", full.size());
    for (const std::uint64_t s : full)
        std::printf("  seed %llu: %d towers\n", (unsigned long long)s, layoutOf(s).towers);
    std::printf("18 towers: %zu seeds", towers.size());
    for (std::size_t i = 0; i < std::min<std::size_t>(towers.size(), 10); ++i)
        std::printf("%s%llu", i == 0 ? ": " : ", ", (unsigned long long)towers[i]);
    std::printf("\n");
    return 0;
}

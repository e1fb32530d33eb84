#pragma once

// Seeds whose dome levels the generator fills the most, found by bench/tools/dome_seeds.cpp over
// every seed the game tells apart (it folds seeds to 32 bits); and the one dearest to play of the
// first 200. The frame benchmarks check what they get, so a change to the generator's draws shows
// up as an error, not as another level.
#include <cstdint>

namespace escort::bench {

// Every one of the 21 pickup lanes taken: 63 pickups and 18 buildings or people, 81 clones.
// Twelve seeds in 2^32 do this; this one has the most towers of them (11).
inline constexpr std::uint64_t kFullestDomeSeed = 1041974443;

// A tower on every one of the 18 building places (one seed in 2^18).
inline constexpr std::uint64_t kAllTowersDomeSeed = 71171;

// The dearest road to play of seeds 1 to 200, as the whole-run benchmark plays it, found by
// tools/dome-roads.py: the most instructions of them, in two searches of the 200.
inline constexpr std::uint64_t kDearestOf200DomeSeed = 9;

}  // namespace escort::bench

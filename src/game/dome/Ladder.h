#pragma once

#include <array>
#include <cstdint>

namespace escort {

// The bonus ladder of the dome level: the multiplier before it, then each rung the hero climbs
// by running into a panel. Its top completes the level.
inline constexpr std::array<std::int32_t, 10> kLadder{1, 2, 3, 5, 7, 10, 12, 15, 20, 25};
inline constexpr std::int32_t kTopRung = kLadder.back();

// How many rungs above 1 a multiplier stands: 2 is the first; off the ladder, 0.
constexpr std::int32_t rungOf(std::int32_t multiplier) noexcept
{
    for (std::size_t i = 0; i < kLadder.size(); ++i)
        if (kLadder[i] == multiplier) return static_cast<std::int32_t>(i);
    return 0;
}

// The rung after `multiplier`; a value off the ladder, the top included, stays where it is.
constexpr std::int32_t nextRung(std::int32_t multiplier) noexcept
{
    for (std::size_t i = 0; i + 1 < kLadder.size(); ++i)
        if (kLadder[i] == multiplier) return kLadder[i + 1];
    return multiplier;
}

}  // namespace escort

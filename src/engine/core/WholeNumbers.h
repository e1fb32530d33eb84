#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace escort {

// The saved counters only grow, and a long-played save must not wrap round to a negative
// balance: sums stop at the ends of the 32-bit range.
inline std::int32_t addSaturated(std::int32_t value, std::int64_t amount)
{
    const std::int64_t sum = std::int64_t(value) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

// A single-precision amount truncated toward zero, held to the 32-bit range (no amount at all
// for a value that is not a number).
inline std::int32_t truncatedWhole(float value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace escort

#pragma once

#include <cstdint>
#include <string_view>

namespace escort {

// The check kept beside each saved value: a hash of its key and its value (64-bit FNV-1a), so
// that a byte flipped in either, or in the check itself, is found when the save is read. One
// changed byte always changes the hash: each step of it is one-to-one.
inline std::int64_t valueCheck(std::string_view key, std::int32_t value) noexcept
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const char c : key) mix(static_cast<unsigned char>(c));
    mix(0);
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(bits >> shift));
    return static_cast<std::int64_t>(hash);
}

}  // namespace escort

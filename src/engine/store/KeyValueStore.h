#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace escort {

// The player's saved state: 32-bit integers by key. Reading an absent key gives 0. Every write
// is kept when it returns.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual bool has(std::string_view key) const = 0;
    virtual std::int32_t read(std::string_view key) const = 0;
    virtual void write(std::string_view key, std::int32_t value) = 0;
};

}  // namespace escort

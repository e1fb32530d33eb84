#pragma once
// What an animator has been told, for tests and tools: how many times each trigger was fired
// and which came last. Drawing never reads it.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace escort {

class TriggerLog {
public:
    void record(const std::string& trigger);

    std::uint32_t count(std::string_view trigger) const;
    const std::string& last() const noexcept { return last_; }

private:
    // A figure hears a handful of triggers, fired every frame by some: their counts live in
    // place (short names need no heap), the rare others in the map.
    struct Count {
        std::string trigger;
        std::uint32_t times = 0;
    };
    std::array<Count, 6> counts_;
    std::map<std::string, std::uint32_t, std::less<>> more_;
    std::string last_;
};

}  // namespace escort

#pragma once

#include <map>

#include "engine/store/KeyValueStore.h"

namespace escort {

// Saved state that lives only as long as the process: for tests, and for a save folder that
// cannot be written.
class MemoryStore final : public KeyValueStore {
public:
    bool has(std::string_view key) const override { return values_.find(key) != values_.end(); }
    std::int32_t read(std::string_view key) const override
    {
        const auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    void write(std::string_view key, std::int32_t value) override { values_[std::string(key)] = value; }
    Values allValues() const override { return values_; }
    const Values& values() const noexcept { return values_; }

private:
    Values values_;
};

}  // namespace escort

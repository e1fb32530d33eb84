#pragma once

#include "engine/analytics/Analytics.h"
#include "engine/core/Trace.h"
#include "engine/store/KeyValueStore.h"

namespace escort {

// The saved state as the game sees it: every write also goes to the trace, and the reports a
// batch makes wait for its writes: they are sent once the batch has reached the disk.
class TracedStore final : public KeyValueStore {
public:
    TracedStore(KeyValueStore& inner, Trace& trace, Analytics& reports)
        : inner_(inner), trace_(trace), reports_(reports)
    {
    }
    bool has(std::string_view key) const override { return inner_.has(key); }
    std::int32_t read(std::string_view key) const override { return inner_.read(key); }
    Values allValues() const override { return inner_.allValues(); }
    void write(std::string_view key, std::int32_t value) override
    {
        inner_.write(key, value);
        if (trace_.enabled()) trace_.write("store", {{"key", key}, {"value", value}});
    }
    void beginBatch() override
    {
        inner_.beginBatch();
        reports_.holdReports();
    }
    void endBatch() noexcept override
    {
        inner_.endBatch();
        reports_.releaseReports();
    }
    void keepCopy() noexcept override { inner_.keepCopy(); }
    bool onDisk() const noexcept override { return inner_.onDisk(); }

private:
    KeyValueStore& inner_;
    Trace& trace_;
    Analytics& reports_;
};

}  // namespace escort

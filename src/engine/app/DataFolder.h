#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/store/KeyValueStore.h"

namespace escort {

// The save and the analytics outbox of one data folder, opened together. `notices` holds a line
// per thing that went wrong, for standard error: a folder that cannot be written is one thing,
// said once by the save's line, not once for each file.
struct OpenedDataFolder {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<AnalyticsOutbox> outbox;
    std::vector<std::string> notices;
};

OpenedDataFolder openDataFolder(const std::filesystem::path& folder);

}  // namespace escort

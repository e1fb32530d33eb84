#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/store/KeyValueStore.h"

namespace escort {

// The save and the analytics outbox of one data folder, opened together for a game that plays
// on it, under the folder's lock. `notices` holds a line per thing that went wrong, for standard
// error: a folder that cannot be written is one thing, said once, not once for each file.
struct OpenedDataFolder {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<AnalyticsOutbox> outbox;
    std::vector<std::string> notices;
};

// What a command does when another copy of the game is playing on the folder.
enum class Saving {
    IfItCan,  // plays without saving, and says so
    Required,  // a command whose point is the save: it stops, throwing AnotherGamePlays
};

class AnotherGamePlays : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every command that plays opens its data folder here.
OpenedDataFolder openDataFolder(const std::filesystem::path& folder, Saving saving = Saving::IfItCan);

}  // namespace escort

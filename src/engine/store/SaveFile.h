#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace escort {

// The saved state, opened from the save folder. A damaged save never stops the game: it is
// kept aside and the game starts from a fresh one; a folder that cannot be written gives a
// store that lives in memory. `notice` is the one line to show on standard error (empty when
// all went well).
struct OpenedSave {
    std::unique_ptr<KeyValueStore> store;
    std::string notice;
    bool keepsProgress = true;
};

OpenedSave openSave(const std::filesystem::path& folder);

std::filesystem::path saveFilePath(const std::filesystem::path& folder);

// Moves a damaged file (and its SQLite journal files) aside to FILE.damaged-N; returns the new name.
std::filesystem::path keepDamagedFileAside(const std::filesystem::path& file);

// A notice's reason on one line, whatever the library said.
std::string oneLine(std::string reason);

// Where the game keeps its data when no folder is given: $XDG_DATA_HOME/escort, or
// ~/.local/share/escort.
std::filesystem::path defaultDataFolder();

}  // namespace escort

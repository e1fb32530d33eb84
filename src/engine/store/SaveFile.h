#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFolder.h"
#include "engine/store/SqliteStore.h"

namespace escort {

// The saved state, opened from the save folder. Nothing here stops the game: a damaged save is
// kept aside and the game starts from a fresh one; a damaged value comes from the copy kept when
// the last level ended; a save that cannot be written now is played on from what could be read
// and saved once it can; a symbolic link is left alone. `notice` is what to show on standard
// error, a line a thing (empty when all went well). `shared` is the folder as the game holds it
// (its lock, the line said once); none for a tool that opens the save alone.
struct OpenedSave {
    std::unique_ptr<KeyValueStore> store;
    std::string notice;
    bool keepsProgress = true;  // false: nothing is being saved now
};

OpenedSave openSave(const std::filesystem::path& folder, std::shared_ptr<SaveFolder> shared = nullptr);

std::filesystem::path saveFilePath(const std::filesystem::path& folder);

// What a save holds, read without writing anything beside it (nothing when it cannot be read).
SqliteStore::Values readSavedValues(const std::filesystem::path& file);

// Where the game keeps its data when no folder is given: $XDG_DATA_HOME/escort, or
// ~/.local/share/escort.
std::filesystem::path defaultDataFolder();

}  // namespace escort

#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/store/CopyFile.h"
#include "engine/store/DataFile.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFolder.h"
#include "engine/store/SqliteStore.h"

namespace escort {

// One try at opening the save file for writing, through openCarefully().
struct SaveFileOpening {
    std::unique_ptr<SqliteStore> file;  // set when opened
    CarefulOpening how;
};
SaveFileOpening openSaveFile(const std::filesystem::path& file);

// The player's line when the save folder cannot be written.
std::string saveCannotBeWritten(const std::filesystem::path& folder, const std::string& reason, bool atLaunch);
// The player's line when the save file, or a journal of it, is in the way.
std::string saveFileInTheWay(const std::filesystem::path& file, const std::string& why, const std::string& fix);

// The saved state as the game plays on it: the values in memory, where reads find them, and
// the save file behind them. A write is on disk when it returns, or at the end of its batch.
// When the file cannot be written (a full disk, a folder that may not be written), the game
// plays on from memory, the player is told once, the file is left as it was, and each later
// write tries again to save everything not yet on disk, as does the end of the game. Each copy
// the save takes goes to the copy file beside it too, once the save holds it.
class SaveStore final : public KeyValueStore {
public:
    using Values = SqliteStore::Values;

    // `onDisk` is the file opened for writing; without it `values` is what could be read, and
    // the file is opened again at the next write.
    SaveStore(std::shared_ptr<SaveFolder> folder, std::filesystem::path file, std::unique_ptr<SqliteStore> onDisk,
        Values values = {});
    ~SaveStore() override;

    bool has(std::string_view key) const override { return values_.find(key) != values_.end(); }
    std::int32_t read(std::string_view key) const override;
    Values allValues() const override { return values_; }
    void write(std::string_view key, std::int32_t value) override;
    void beginBatch() override { ++batches_; }
    void endBatch() noexcept override;
    void keepCopy() noexcept override;

    // Values recovered from a damaged save, saved at once (and kept as the copy too).
    void restore(const Values& values);
    // The copy file made to hold the save's copy, should a game killed before it was written
    // (or a game from before copy files) have left it behind.
    void bringCopyFileUpToDate() noexcept;

    const Values& values() const noexcept { return values_; }
    // Everything written is on disk.
    bool allSaved() const noexcept { return unsaved_.empty() && !copyToKeep_; }
    bool onDisk() const noexcept override { return allSaved(); }

private:
    void commit() noexcept;
    bool reopen();

    std::shared_ptr<SaveFolder> folder_;
    std::filesystem::path file_;
    std::unique_ptr<SqliteStore> onDisk_;
    CopyFile copyFile_;
    Values values_;
    std::set<std::string, std::less<>> unsaved_;
    std::optional<Values> copyToKeep_;
    int batches_ = 0;
    bool refused_ = false;  // the file became a symbolic link: never followed
};

}  // namespace escort

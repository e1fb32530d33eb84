#include "engine/store/SaveStore.h"

#include <iostream>

namespace escort {

namespace fs = std::filesystem;

SaveFileOpening openSaveFile(const fs::path& file)
{
    SaveFileOpening opening;
    opening.how = openCarefully(file, [&] {
        auto store = std::make_unique<SqliteStore>(file);
        // SQLite opens a file it may not write for reading alone, and says so only at the first
        // write: asked here, so that the player hears it at once, of the save, and why.
        if (store->readOnly())
            throw FileNotWritable(
                whatIsInTheWay(file).value_or(InTheWay{"SQLite would only read it", "it may be written"}));
        store->settle();
        opening.file = std::move(store);
    });
    return opening;
}

std::string saveCannotBeWritten(const fs::path& folder, const std::string& reason, bool atLaunch)
{
    return "escort: the save folder " + folder.string() + " cannot be written (" + oneLine(reason) + "); playing on" +
        (atLaunch ? " from what was saved" : "") + ": progress will not be kept until it can be written";
}

std::string saveFileInTheWay(const fs::path& file, const std::string& why, const std::string& fix)
{
    return "escort: the save file " + file.string() + " cannot be written: " + oneLine(why) +
        "; playing on from what was saved: progress will not be kept until " + oneLine(fix);
}

SaveStore::SaveStore(
    std::shared_ptr<SaveFolder> folder, fs::path file, std::unique_ptr<SqliteStore> onDisk, Values values)
    : folder_(std::move(folder)),
      file_(std::move(file)),
      onDisk_(std::move(onDisk)),
      copyFile_(copyFilePath(file_.parent_path())),
      values_(onDisk_ ? onDisk_->values() : std::move(values))
{
}

void SaveStore::bringCopyFileUpToDate() noexcept
{
    if (onDisk_) copyFile_.keep(onDisk_->copy());
}

SaveStore::~SaveStore()
{
    // The last chance for what a full disk kept in memory.
    commit();
}

std::int32_t SaveStore::read(std::string_view key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void SaveStore::write(std::string_view key, std::int32_t value)
{
    const auto [at, added] = values_.insert_or_assign(std::string(key), value);
    // Only the key is noted; commit() looks up its value then, so a key written three times in a
    // batch is saved once, with the last value.
    unsaved_.insert(at->first);
    if (batches_ == 0) commit();
}

void SaveStore::restore(const Values& values)
{
    for (const auto& [key, value] : values) {
        values_[key] = value;
        unsaved_.insert(key);
    }
    copyToKeep_ = values_;
    commit();
}

void SaveStore::endBatch() noexcept
{
    // Of two nested batches (count 2, 1, 0) only the outer end commits, and an end without a
    // beginning is ignored.
    if (batches_ > 0 && --batches_ == 0) commit();
}

void SaveStore::keepCopy() noexcept
{
    if (onDisk_ && onDisk_->copy() == values_) return;
    try {
        copyToKeep_ = values_;
    } catch (...) {
        return;
    }
    if (batches_ == 0) commit();
}

void SaveStore::commit() noexcept
{
    if (allSaved()) return;
    if (!onDisk_ && !reopen()) return;
    try {
        if (copyToKeep_ && *copyToKeep_ == onDisk_->copy()) copyToKeep_.reset();
        Values rows;
        for (const std::string& key : unsaved_) rows.emplace(key, values_.at(key));
        onDisk_->save(rows, copyToKeep_ ? &*copyToKeep_ : nullptr);
        unsaved_.clear();
        // After the save: a game killed between the two has the copy file one copy behind.
        if (copyToKeep_) copyFile_.keep(*copyToKeep_);
        copyToKeep_.reset();
    } catch (const SqliteError& e) {
        // A file found damaged now is opened afresh at the next write, and kept aside then. A
        // file made one the game may not write is the player's to give back, and said so.
        if (e.isDamage()) onDisk_.reset();
        if (const auto inTheWay = whatIsInTheWay(file_))
            folder_->tellWriteFailure(saveFileInTheWay(file_, inTheWay->why, inTheWay->fix), SaveFolder::About::Save);
        else
            folder_->tellWriteFailure(saveCannotBeWritten(folder_->path(), e.what(), false));
    } catch (...) {
    }
}

// What is in memory is what the game plays on: whatever of it the file does not hold (all of
// it, for a file made afresh) is saved at once.
bool SaveStore::reopen()
{
    if (refused_ || !folder_->mayWrite()) return false;
    try {
        SaveFileOpening opening = openSaveFile(file_);
        using Outcome = CarefulOpening::Outcome;
        if (opening.how.outcome == Outcome::Refused) refused_ = true;
        if (opening.how.outcome == Outcome::InTheWay)
            folder_->tellWriteFailure(
                saveFileInTheWay(file_, opening.how.reason, opening.how.fix), SaveFolder::About::Save);
        if (!opening.file) return false;
        for (const auto& [key, value] : values_)
            if (!opening.file->has(key) || opening.file->read(key) != value) unsaved_.insert(key);
        if (opening.file->copy().empty() && !copyToKeep_) copyToKeep_ = values_;
        if (opening.how.outcome == Outcome::OpenedAfresh)
            std::cerr << "escort: the save file " << file_.string() << " could not be read (" << opening.how.reason
                      << "); it was kept as " << opening.how.keptAside.string()
                      << " and what the game holds is saved afresh\n";
        onDisk_ = std::move(opening.file);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace escort

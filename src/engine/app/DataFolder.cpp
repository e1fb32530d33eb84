/*
 * Opens the save and the analytics outbox of one folder as a pair and gathers what went wrong as
 * lines. Control meets three cases in turn: the path is a file, another copy holds the lock, or
 * the folder is this game's to use. The first two give memory-backed stores, so nothing played is
 * written to the folder; the last hands both openers the same SaveFolder, so one lock covers both.
 */
#include "engine/app/DataFolder.h"

#include <sstream>
#include <system_error>

#include "engine/store/MemoryStore.h"
#include "engine/store/SaveFile.h"
#include "engine/store/SaveFolder.h"

namespace escort {

namespace fs = std::filesystem;

namespace {

// A notice may hold several lines or none; each non-empty line becomes an entry of its own.
void addLines(std::vector<std::string>& notices, const std::string& text)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) notices.push_back(line);
}

}  // namespace

OpenedDataFolder openDataFolder(const fs::path& folder, Saving saving)
{
    OpenedDataFolder opened;
    std::error_code ec;
    // A file where the folder should be is no folder to wait for: said once, for both files.
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        opened.store = std::make_unique<MemoryStore>();
        opened.outbox = std::make_unique<MemoryOutbox>();
        opened.notices.push_back(
            "escort: the data folder " + folder.string() + " is a file, not a folder; the game plays without saving");
        return opened;
    }
    fs::create_directories(folder, ec);
    auto shared = std::make_shared<SaveFolder>(folder, SaveFolder::Locking::Take);
    // The lock is taken before anything is opened: a second copy must not even tidy the files.
    shared->mayWrite();
    addLines(opened.notices, shared->lockNotice());
    if (shared->anotherGamePlays()) {
        const std::string line = "another copy of the game is playing on the save in " + folder.string();
        if (saving == Saving::Required)
            throw AnotherGamePlays(line + "; this command keeps what it plays, so it does not run beside it");
        auto memory = std::make_unique<MemoryStore>();
        // The save so far is copied into memory, so this game starts from it while its own writes
        // stay with this process.
        for (const auto& [key, value] : readSavedValues(saveFilePath(folder))) memory->write(key, value);
        opened.store = std::move(memory);
        opened.outbox = std::make_unique<MemoryOutbox>();
        opened.notices.push_back("escort: " + line + ", so this one plays without saving");
        return opened;
    }
    OpenedSave save = openSave(folder, shared);
    opened.store = std::move(save.store);
    addLines(opened.notices, save.notice);
    OpenedOutbox outbox = openOutbox(folder, shared);
    opened.outbox = std::move(outbox.outbox);
    addLines(opened.notices, outbox.notice);
    return opened;
}

}  // namespace escort

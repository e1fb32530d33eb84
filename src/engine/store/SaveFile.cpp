#include "engine/store/SaveFile.h"

#include <cstdlib>
#include <system_error>

#include "engine/store/CopyFile.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SaveLog.h"
#include "engine/store/SaveStore.h"

namespace escort {

namespace fs = std::filesystem;

fs::path saveFilePath(const fs::path& folder)
{
    return folder / "save.db";
}

fs::path defaultDataFolder()
{
    // A variable that is set but empty counts as unset, otherwise the path would come out relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') return fs::path(xdg) / "escort";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / "escort";
    return fs::current_path() / "escort-data";
}

namespace {

struct ReadWithoutWriting {
    SqliteStore::Values values;
    DamagedValues damage;
};

// SQLite cannot read a write-ahead-log file without the log's index beside it, which it cannot
// make where nothing may be written; the main file alone then holds everything up to the game's
// last clean exit. Without a log (or with an empty one) the main file alone is read at once:
// reading through SQLite's log would make its index beside a save the game may not write.
ReadWithoutWriting readWithoutWriting(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return {};
    const fs::path log = fs::path(file) += "-wal";
    const bool logged = fs::is_regular_file(fs::symlink_status(log, ec)) && fs::file_size(log, ec) > 0 &&
        logOwnership(file) != LogOwnership::DoesNotBelong;
    std::vector<SqliteDatabase::Opening> ways = {SqliteDatabase::Opening::Immutable};
    if (logged) ways.insert(ways.begin(), SqliteDatabase::Opening::ReadOnly);
    for (const auto how : ways) {
        try {
            const SqliteStore store(file, how);
            return {store.values(), store.damage()};
        } catch (const std::exception&) {
        }
    }
    return {};
}

// A key as a line shows it: printable, and not too long, whatever a damaged save holds.
std::string shown(const std::string& key)
{
    std::string text;
    for (const char c : key.substr(0, 24)) text += (c >= 32 && c < 127) ? c : '?';
    return text;
}

std::string quoted(const std::string& key)
{
    return "\"" + shown(key) + "\"";
}

// At most six names, then how many more: a save of a million damaged rows is told in one short
// line. `show` gives the name of each key as the line puts it.
constexpr std::size_t kNamedAtMost = 6;

std::string listed(const std::vector<std::string>& keys, std::string (*show)(const std::string&) = shown)
{
    const std::size_t named = keys.size() <= kNamedAtMost ? keys.size() : kNamedAtMost - 1;
    std::string text;
    for (std::size_t i = 0; i < named; ++i)
        text += (i == 0 ? "" : i + 1 == keys.size() ? " and " : ", ") + show(keys[i]);
    if (named < keys.size()) text += " and " + std::to_string(keys.size() - named) + " more";
    return text;
}

std::string damageLine(const fs::path& file, const DamagedValues& damage)
{
    if (!damage.any()) return "";
    std::string line = "escort: saved values in " + file.string() + " were found damaged: ";
    if (!damage.fromCopy.empty())
        line += listed(damage.fromCopy) + (damage.fromCopy.size() == 1 ? " was" : " were") +
            " taken from the copy kept when the last level ended";
    if (!damage.lost.empty()) {
        const bool one = damage.lost.size() == 1;
        line += std::string(damage.fromCopy.empty() ? "" : "; ") + "the value" + (one ? "" : "s") + " saved as " +
            listed(damage.lost, quoted) + " could not be recovered and start" + (one ? "s" : "") + " afresh";
    }
    return line;
}

std::vector<std::string> keysOf(const SqliteStore::Values& values)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : values) keys.push_back(key);
    return keys;
}

void addLine(std::string& notice, const std::string& line)
{
    if (line.empty()) return;
    // The newline goes between lines only, so the notice never ends in one.
    notice += (notice.empty() ? "" : "\n") + line;
}

// The rows of a damaged save that still hold their checks, read from a copy of the file kept
// aside (reading may touch its log's index, and the kept file stays as it was found).
SqliteStore::Values recoverFromAside(const fs::path& aside)
{
    const fs::path reading = fs::path(aside) += ".reading";
    SqliteStore::Values recovered;
    const auto journal = [](const fs::path& file, const char* suffix) { return fs::path(file) += suffix; };
    try {
        // If copying or reading throws, whatever was assigned so far is returned, which is nothing
        // unless recoverFrom finished.
        fs::copy_file(aside, reading, fs::copy_options::overwrite_existing);
        for (const char* suffix : {"-wal", "-shm"})
            if (fs::exists(journal(aside, suffix)))
                fs::copy_file(journal(aside, suffix), journal(reading, suffix), fs::copy_options::overwrite_existing);
        recovered = SqliteStore::recoverFrom(reading);
    } catch (const std::exception&) {
    }
    // Reached after a failure too, so a half-made reading copy is cleared away along with its
    // journals.
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(journal(reading, suffix), ignored);
    return recovered;
}

OpenedSave inMemory(const std::string& notice, const SqliteStore::Values& keep = {})
{
    OpenedSave opened;
    auto memory = std::make_unique<MemoryStore>();
    for (const auto& [key, value] : keep) memory->write(key, value);
    opened.store = std::move(memory);
    opened.keepsProgress = false;
    opened.notice = notice;
    return opened;
}

}  // namespace

// Drops the damage report, so a caller cannot tell an unreadable save from an absent one.
SqliteStore::Values readSavedValues(const fs::path& file)
{
    return readWithoutWriting(file).values;
}

OpenedSave openSave(const fs::path& folder, std::shared_ptr<SaveFolder> shared)
{
    if (!shared) shared = std::make_shared<SaveFolder>(folder, SaveFolder::Locking::None);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return inMemory(saveCannotBeWritten(folder, ec.message(), true));
    const fs::path file = saveFilePath(folder);

    OpenedSave opened;
    const auto playOnFromWhatWasRead = [&](const std::string& line, SaveFolder::About about) {
        ReadWithoutWriting read = readWithoutWriting(file);
        opened.store = std::make_unique<SaveStore>(shared, file, nullptr, std::move(read.values));
        opened.keepsProgress = false;
        addLine(opened.notice, damageLine(file, read.damage));
        addLine(opened.notice, shared->firstWriteFailure(line, about));
        return std::move(opened);
    };
    // Nothing may be moved or made here, but what was saved is still played on.
    if (!shared->mayWrite())
        return playOnFromWhatWasRead(saveCannotBeWritten(folder, shared->whyNot(), true), SaveFolder::About::Folder);

    // Another save's log beside this one would be replayed onto it: it goes aside first.
    if (logOwnership(file) == LogOwnership::DoesNotBelong) {
        const std::string log = (fs::path(file) += "-wal").filename().string();
        try {
            const fs::path aside = keepStaleJournalsAside(file);
            addLine(opened.notice,
                "escort: the log beside the save file " + file.string() + " (" + log +
                    ") is not the save's own: another save's, left there when this one was put back; it was kept as " +
                    aside.string() + " and the save is played as it is");
        } catch (const fs::filesystem_error& e) {
            return playOnFromWhatWasRead(
                saveFileInTheWay(file,
                    "its log " + log + " is another save's and cannot be moved aside (" + e.code().message() + ")",
                    "it is moved out of the way"),
                SaveFolder::About::Save);
        }
    }

    SaveFileOpening opening = openSaveFile(file);
    using Outcome = CarefulOpening::Outcome;
    switch (opening.how.outcome) {
    case Outcome::Opened: {
        addLine(opened.notice, damageLine(file, opening.file->damage()));
        // A save that holds nothing beside a copy file that holds something was lost (removed,
        // or emptied by the system after a crash): the player goes on from the copy.
        const SqliteStore::Values copied =
            opening.file->foundEmpty() ? CopyFile::read(copyFilePath(folder)) : SqliteStore::Values{};
        auto store = std::make_unique<SaveStore>(shared, file, std::move(opening.file));
        if (!copied.empty()) {
            addLine(opened.notice,
                "escort: the save file " + file.string() +
                    " held nothing; the game goes on from its copy kept when the last level ended (" +
                    copyFilePath(folder).filename().string() + "): " + listed(keysOf(copied)));
            store->restore(copied);
        } else {
            store->bringCopyFileUpToDate();
        }
        opened.store = std::move(store);
        return opened;
    }
    case Outcome::OpenedAfresh: {
        // What still holds its checks in the damaged file, then what its copy file holds of the
        // rest: a hit on the file's first page leaves nothing of the file to read.
        const SqliteStore::Values fromFile = recoverFromAside(opening.how.keptAside);
        SqliteStore::Values fromCopy = CopyFile::read(copyFilePath(folder));
        for (const auto& [key, value] : fromFile) fromCopy.erase(key);
        std::string line = "escort: the save file " + file.string() + " could not be read (" + opening.how.reason +
            "); it was kept as " + opening.how.keptAside.string() + " and the game starts from a fresh save";
        const std::string copyName =
            "its copy kept when the last level ended (" + copyFilePath(folder).filename().string() + ")";
        if (!fromFile.empty() && !fromCopy.empty())
            line += " holding what could be recovered from it, " + listed(keysOf(fromFile)) + ", and from " + copyName +
                ", " + listed(keysOf(fromCopy));
        else if (!fromFile.empty())
            line += " holding what could be recovered from it: " + listed(keysOf(fromFile));
        else if (!fromCopy.empty())
            line += " holding what could be recovered from " + copyName + ": " + listed(keysOf(fromCopy));
        addLine(opened.notice, line);
        SqliteStore::Values recovered = fromFile;
        recovered.merge(fromCopy);
        auto store = std::make_unique<SaveStore>(shared, file, std::move(opening.file));
        store->restore(recovered);
        opened.store = std::move(store);
        return opened;
    }
    case Outcome::Refused:
        return inMemory("escort: the save file " + file.string() + " is not the game's own (" + opening.how.reason +
            "); the game leaves it alone and plays without saving");
    case Outcome::CannotWrite:
        return playOnFromWhatWasRead(saveCannotBeWritten(folder, opening.how.reason, true), SaveFolder::About::Folder);
    case Outcome::InTheWay:
        return playOnFromWhatWasRead(
            saveFileInTheWay(file, opening.how.reason, opening.how.fix), SaveFolder::About::Save);
    }
    return opened;
}

}  // namespace escort

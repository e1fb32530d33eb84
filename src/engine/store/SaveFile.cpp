#include "engine/store/SaveFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <unistd.h>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace escort {

namespace fs = std::filesystem;

fs::path saveFilePath(const fs::path& folder)
{
    return folder / "save.db";
}

std::string oneLine(std::string reason)
{
    for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
    return reason;
}

fs::path defaultDataFolder()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') return fs::path(xdg) / "escort";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / "escort";
    return fs::current_path() / "escort-data";
}

fs::path keepDamagedFileAside(const fs::path& file)
{
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".damaged-" + std::to_string(n);
        if (!fs::exists(aside)) break;
    }
    fs::rename(file, aside);
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file;
        side += suffix;
        std::error_code ignored;
        if (fs::exists(side, ignored)) {
            fs::path sideAside = aside;
            sideAside += suffix;
            fs::rename(side, sideAside, ignored);
        }
    }
    return aside;
}

namespace {

OpenedSave inMemory(const std::string& reason, const fs::path& folder,
    const std::map<std::string, std::int32_t, std::less<>>& keep = {})
{
    OpenedSave opened;
    auto memory = std::make_unique<MemoryStore>();
    for (const auto& [key, value] : keep) memory->write(key, value);
    opened.store = std::move(memory);
    opened.keepsProgress = false;
    opened.notice = "escort: the save folder " + folder.string() + " cannot be written (" + oneLine(reason) +
        "); playing without saving: progress will not be kept";
    return opened;
}

// What a save in a folder that cannot be written holds, read without writing beside it. SQLite
// cannot read a write-ahead-log file without the log's index beside it, which it cannot make
// here; the main file alone then holds everything up to the game's last clean exit.
std::map<std::string, std::int32_t, std::less<>> readWithoutWriting(const fs::path& file)
{
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    for (const auto how : {SqliteDatabase::Opening::ReadOnly, SqliteDatabase::Opening::Immutable}) {
        try {
            return SqliteStore(file, how).values();
        } catch (const std::exception&) {
        }
    }
    return {};
}

}  // namespace

OpenedSave openSave(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return inMemory(ec.message(), folder);

    const fs::path file = saveFilePath(folder);
    // Not a damaged save: nothing may be moved or made here, but what was saved is still shown.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        const std::string reason = std::strerror(errno);
        return inMemory(reason, folder, readWithoutWriting(file));
    }
    OpenedSave opened;
    try {
        auto store = std::make_unique<SqliteStore>(file);
        if (store->readOnly()) return inMemory("the save file is read-only", folder, store->values());
        opened.store = std::move(store);
        return opened;
    } catch (const std::exception& damage) {
        const std::string reason = damage.what();
        std::error_code exists;
        if (!fs::exists(file, exists)) return inMemory(reason, folder);
        fs::path aside;
        try {
            aside = keepDamagedFileAside(file);
        } catch (const std::exception& moving) {
            return inMemory(std::string("the damaged save could not be moved aside: ") + moving.what(), folder);
        }
        try {
            opened.store = std::make_unique<SqliteStore>(file);
        } catch (const std::exception& again) {
            return inMemory(again.what(), folder);
        }
        opened.notice = "escort: the save file " + file.string() + " could not be read (" + oneLine(reason) +
            "); it was kept as " + aside.string() + " and the game starts from a fresh save";
        return opened;
    }
}

}  // namespace escort

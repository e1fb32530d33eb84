/*
 * Wraps SQLite's default file system layer (its VFS) in one that passes the work on and reports
 * each successful sync to the page. keepSavesInIndexedDb registers the wrapper as the new default,
 * so a database opened afterwards without naming a VFS goes through keptOpen. That opens the real
 * file and puts keptMethods in front of it; SQLite's calls then reach the real methods through
 * KeptFile::real, until keptClose undoes what keptOpen built.
 */
#include "engine/platform/SaveFlush.h"

#include <sqlite3.h>

#include <cstring>
#include <new>
#include <string>

namespace escort::platform {

namespace {

// Page.web.js: the folder copied to IndexedDB once the frame returns to the browser.
extern "C" void escort_keep_soon(const char* file);

// The machine's own file system layer, with each sync followed by a request to keep the file.
struct KeptFile {
    sqlite3_file base;  // first: SQLite sees a KeptFile as its own
    sqlite3_file* real;
    std::string path;
};

sqlite3_vfs* realVfs = nullptr;
// SQLite keeps a pointer to this once it is registered, so it must last as long as SQLite is in
// use.
sqlite3_vfs keptVfs;

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<KeptFile*>(file)->real;
}

int keptClose(sqlite3_file* file)
{
    auto* kept = reinterpret_cast<KeptFile*>(file);
    // The real file is closed before its memory goes. SQLite releases the KeptFile's bytes itself
    // but knows nothing of the string in them, so that is destroyed by hand.
    const int rc = kept->real->pMethods->xClose(kept->real);
    sqlite3_free(kept->real);
    kept->path.~basic_string();
    return rc;
}

int keptSync(sqlite3_file* file, int flags)
{
    sqlite3_file* real = realOf(file);
    const int rc = real->pMethods->xSync(real, flags);
    // A failed sync sends no request; its error goes back to SQLite unchanged.
    if (rc == SQLITE_OK) escort_keep_soon(reinterpret_cast<KeptFile*>(file)->path.c_str());
    return rc;
}

// Every other method is the machine's own, called through.
int keptRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 at)
{
    return realOf(f)->pMethods->xRead(realOf(f), out, amount, at);
}
int keptWrite(sqlite3_file* f, const void* in, int amount, sqlite3_int64 at)
{
    return realOf(f)->pMethods->xWrite(realOf(f), in, amount, at);
}
int keptTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int keptFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int keptLock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int keptUnlock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int keptCheckReservedLock(sqlite3_file* f, int* out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int keptFileControl(sqlite3_file* f, int op, void* argument)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, argument);
}
int keptSectorSize(sqlite3_file* f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int keptDeviceCharacteristics(sqlite3_file* f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

// Version 1: no shared memory, so no write-ahead log; a browser's save keeps a rollback journal.
const sqlite3_io_methods keptMethods = {1, keptClose, keptRead, keptWrite, keptTruncate, keptSync, keptFileSize,
    keptLock, keptUnlock, keptCheckReservedLock, keptFileControl, keptSectorSize, keptDeviceCharacteristics, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr};

int keptOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* kept = reinterpret_cast<KeptFile*>(file);
    // SQLite calls xClose only when pMethods is set, so it stays null until the other fields are
    // ready.
    kept->base.pMethods = nullptr;
    auto* real = static_cast<sqlite3_file*>(sqlite3_malloc(realVfs->szOsFile));
    if (real == nullptr) return SQLITE_NOMEM;
    std::memset(real, 0, std::size_t(realVfs->szOsFile));
    const int rc = realVfs->xOpen(realVfs, name, real, flags, outFlags);
    if (rc != SQLITE_OK || real->pMethods == nullptr) {
        sqlite3_free(real);
        return rc;
    }
    // SQLite hands over raw memory, so the string is built in place. The name is null for a
    // temporary file.
    new (&kept->path) std::string(name != nullptr ? name : "");
    kept->real = real;
    kept->base.pMethods = &keptMethods;
    return rc;
}

}  // namespace

void keepSavesInIndexedDb()
{
    // A second call would find the wrapper itself as the default, and keptOpen would then call
    // itself without end.
    if (realVfs != nullptr) return;
    realVfs = sqlite3_vfs_find(nullptr);
    keptVfs = *realVfs;
    keptVfs.zName = "kept";
    keptVfs.szOsFile = int(sizeof(KeptFile));
    keptVfs.xOpen = keptOpen;
    sqlite3_vfs_register(&keptVfs, 1);
}

}  // namespace escort::platform

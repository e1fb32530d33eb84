/*
 * Puts a thin layer between SQLite and its ordinary file layer, passing calls through except for
 * writes and shared memory growth while the disk is full. The constructor copies the ordinary
 * layer, replaces its open function and registers the copy as default. Opening a file places a
 * small header before the real layer's file object and installs wrappers that find the real file
 * behind that header. The wrappers read one shared flag on each such call, so changing it affects
 * files that are already open. The layer must be registered before a database is opened and must
 * outlive every connection made through it.
 */
#pragma once

// A disk that fills up on demand, for the store's tests: an SQLite file system layer over the
// ordinary one that, while `full` is set, refuses every write and every growth of a log's index
// the way a full disk does (SQLITE_FULL). Made the default layer while it lives, so the game's
// own code opens its files through it unchanged.
#include <cstring>

#include <sqlite3.h>

namespace escort::test {

// Cannot be copied: SQLite keeps the address of vfs_, pAppData points back to this object, and
// open files point to its method table.
class FullDiskVfs {
public:
    // Starting from a copy keeps the ordinary functions for deleting, finding and naming files;
    // only what is set below differs.
    FullDiskVfs()
    {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "escort-full-disk";
        // SQLite allocates this many bytes for each file, so there must be room for the header and
        // for the real layer's own file object behind it.
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        // Gives open its way back to this object. It also replaces the real layer's own data,
        // which is why open must hand real_ and not this copy to the real function.
        vfs_.pAppData = this;
        vfs_.xOpen = &open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() { sqlite3_vfs_unregister(&vfs_); }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    bool full = false;

private:
    // What SQLite sees as its file. The base must stay the first member, because SQLite's pointer
    // is cast straight to this type.
    struct File {
        sqlite3_file base;
        FullDiskVfs* disk;
        // The real file begins right after the header. With 8-byte pointers the header takes 16
        // bytes, so it starts at byte 16.
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    // Valid only for files opened through this layer, as only they have the header.
    static File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* disk = static_cast<FullDiskVfs*>(vfs->pAppData);
        File& f = of(file);
        f.disk = disk;
        // SQLite closes a file only when its methods are set, so an open that fails early leaves
        // nothing to close.
        f.base.pMethods = nullptr;
        const int rc = disk->real_->xOpen(disk->real_, name, f.real(), flags, outFlags);
        // The test is on the methods and not on rc: a failed open that did set them must still be
        // closed, so it gets the wrappers too.
        if (f.real()->pMethods == nullptr) return rc;
        // Copying first keeps iVersion, by which SQLite knows whether the shared memory and fetch
        // methods may be called. The table is filled again at each open, but the wrappers look up
        // the real methods through the file they are given.
        disk->methods_ = *f.real()->pMethods;
        disk->methods_.xClose = &close;
        // The wrappers capture nothing, as they must convert to plain C function pointers.
        // Whatever they need comes from the file's header.
        disk->methods_.xRead = [](sqlite3_file* p, void* b, int n, sqlite3_int64 at) {
            return of(p).real()->pMethods->xRead(of(p).real(), b, n, at);
        };
        // Checked before anything is passed on, so a refused write leaves no part of itself in the
        // file.
        disk->methods_.xWrite = [](sqlite3_file* p, const void* b, int n, sqlite3_int64 at) {
            if (of(p).disk->full) return SQLITE_FULL;
            return of(p).real()->pMethods->xWrite(of(p).real(), b, n, at);
        };
        disk->methods_.xTruncate = [](sqlite3_file* p, sqlite3_int64 size) {
            return of(p).real()->pMethods->xTruncate(of(p).real(), size);
        };
        disk->methods_.xSync = [](sqlite3_file* p, int flags) {
            return of(p).real()->pMethods->xSync(of(p).real(), flags);
        };
        disk->methods_.xFileSize = [](sqlite3_file* p, sqlite3_int64* size) {
            return of(p).real()->pMethods->xFileSize(of(p).real(), size);
        };
        disk->methods_.xLock = [](sqlite3_file* p, int l) { return of(p).real()->pMethods->xLock(of(p).real(), l); };
        disk->methods_.xUnlock = [](sqlite3_file* p, int l) {
            return of(p).real()->pMethods->xUnlock(of(p).real(), l);
        };
        disk->methods_.xCheckReservedLock = [](sqlite3_file* p, int* out) {
            return of(p).real()->pMethods->xCheckReservedLock(of(p).real(), out);
        };
        disk->methods_.xFileControl = [](sqlite3_file* p, int op, void* arg) {
            return of(p).real()->pMethods->xFileControl(of(p).real(), op, arg);
        };
        disk->methods_.xSectorSize = [](sqlite3_file* p) { return of(p).real()->pMethods->xSectorSize(of(p).real()); };
        disk->methods_.xDeviceCharacteristics = [](sqlite3_file* p) {
            return of(p).real()->pMethods->xDeviceCharacteristics(of(p).real());
        };
        // Only a call that may extend the index is refused. With extend at 0 it asks just for a
        // region that already exists, which takes no new room.
        disk->methods_.xShmMap = [](sqlite3_file* p, int region, int size, int extend, void volatile** out) {
            if (extend && of(p).disk->full) return SQLITE_FULL;
            return of(p).real()->pMethods->xShmMap(of(p).real(), region, size, extend, out);
        };
        disk->methods_.xShmLock = [](sqlite3_file* p, int at, int n, int flags) {
            return of(p).real()->pMethods->xShmLock(of(p).real(), at, n, flags);
        };
        disk->methods_.xShmBarrier = [](sqlite3_file* p) { of(p).real()->pMethods->xShmBarrier(of(p).real()); };
        disk->methods_.xShmUnmap = [](sqlite3_file* p, int remove) {
            return of(p).real()->pMethods->xShmUnmap(of(p).real(), remove);
        };
        disk->methods_.xFetch = [](sqlite3_file* p, sqlite3_int64 at, int n, void** out) {
            return of(p).real()->pMethods->xFetch(of(p).real(), at, n, out);
        };
        disk->methods_.xUnfetch = [](sqlite3_file* p, sqlite3_int64 at, void* page) {
            return of(p).real()->pMethods->xUnfetch(of(p).real(), at, page);
        };
        f.base.pMethods = &disk->methods_;
        return rc;
    }
    static int close(sqlite3_file* p) { return of(p).real()->pMethods->xClose(of(p).real()); }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

}  // namespace escort::test

// Preloaded into the game by the power-cut test (reliability/PowerCutTest.cpp): every write,
// truncation and sync the game makes to the files of its data folder (ESCORT_SYNC_FOLDER), each
// removal and rename there, and every write to its trace (ESCORT_SYNC_TRACE), appended in the
// order the game made them to a log (ESCORT_SYNC_LOG). What a power cut at any moment could
// have left on the disk is rebuilt from it: what was synced, and any part of what was not.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum Kind { kOpen = 1, kWrite = 2, kTruncate = 3, kSync = 4, kRemove = 5, kRename = 6, kTrace = 7 };

// One record: this header, `pathLength` bytes of path, then `length` bytes of data for a write.
struct Record {
    uint32_t kind;
    int32_t fd;
    uint64_t offset;
    uint64_t length;
    uint32_t pathLength;
    uint32_t unused;
};

enum Watch { kUnknown = 0, kIgnored = 1, kData = 2, kTraceFile = 3 };
#define kMaxFd 4096

static pthread_mutex_t guard = PTHREAD_MUTEX_INITIALIZER;
static unsigned char watched[kMaxFd];
static int logFd = -2;
static char folder[PATH_MAX];
static size_t folderLength;
static char trace[PATH_MAX];

// The C library's own functions, found once, before anything is passed on to them.
static int (*real_open)(const char*, int, ...);
static int (*real_open64)(const char*, int, ...);
static int (*real_close)(int);
static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_writev)(int, const struct iovec*, int);
static ssize_t (*real_pwrite)(int, const void*, size_t, off_t);
static ssize_t (*real_pwrite64)(int, const void*, size_t, off64_t);
static off_t (*real_lseek)(int, off_t, int);
static int (*real_ftruncate)(int, off_t);
static int (*real_ftruncate64)(int, off64_t);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);
static int (*real_unlink)(const char*);
static int (*real_rename)(const char*, const char*);

static void* real(const char* name)
{
    void* found = dlsym(RTLD_NEXT, name);
    if (found == NULL) abort();
    return found;
}

static void findAll(void)
{
    real_open = real("open");
    real_open64 = real("open64");
    real_close = real("close");
    real_write = real("write");
    real_writev = real("writev");
    real_pwrite = real("pwrite");
    real_pwrite64 = real("pwrite64");
    real_lseek = real("lseek");
    real_ftruncate = real("ftruncate");
    real_ftruncate64 = real("ftruncate64");
    real_fsync = real("fsync");
    real_fdatasync = real("fdatasync");
    real_unlink = real("unlink");
    real_rename = real("rename");
}

static pthread_once_t found = PTHREAD_ONCE_INIT;

static void findOnce(void)
{
    pthread_once(&found, findAll);
}

static ssize_t writeAll(int fd, const void* bytes, size_t count)
{
    findOnce();
    const char* at = bytes;
    while (count > 0) {
        const ssize_t n = real_write(fd, at, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        at += n;
        count -= (size_t)n;
    }
    return 0;
}

// Opened the first time anything is logged, from the environment the test gave.
static int logging(void)
{
    if (logFd != -2) return logFd >= 0;
    const char* log = getenv("ESCORT_SYNC_LOG");
    const char* data = getenv("ESCORT_SYNC_FOLDER");
    const char* traced = getenv("ESCORT_SYNC_TRACE");
    logFd = -1;
    if (log == NULL || data == NULL) return 0;
    snprintf(folder, sizeof folder, "%s/", data);
    folderLength = strlen(folder);
    snprintf(trace, sizeof trace, "%s", traced != NULL ? traced : "");
    findOnce();
    logFd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return logFd >= 0;
}

static void record(uint32_t kind, int fd, uint64_t offset, const char* path, const void* data, uint64_t length)
{
    struct Record r = {kind, fd, offset, length, path != NULL ? (uint32_t)strlen(path) : 0, 0};
    writeAll(logFd, &r, sizeof r);
    if (r.pathLength > 0) writeAll(logFd, path, r.pathLength);
    if (data != NULL && length > 0) writeAll(logFd, data, length);
}

// The full path of a name the game gave, as the folder's paths are written.
static void fullPath(const char* path, char* full, size_t size)
{
    if (path[0] == '/') {
        snprintf(full, size, "%s", path);
    } else {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here) == NULL) here[0] = '\0';
        snprintf(full, size, "%s/%s", here, path);
    }
}

static int inFolder(const char* full)
{
    return strncmp(full, folder, folderLength) == 0;
}

// What a descriptor the game writes to is: learnt when it is opened here, or (for one opened
// inside the C library, as a stream opens its file) from what it names.
static int watchOf(int fd)
{
    if (fd < 0 || fd >= kMaxFd) return kIgnored;
    if (watched[fd] != kUnknown) return watched[fd];
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    target[n > 0 ? n : 0] = '\0';
    watched[fd] = trace[0] != '\0' && strcmp(target, trace) == 0 ? kTraceFile : kIgnored;
    return watched[fd];
}

static void opened(int fd, const char* path)
{
    if (fd < 0 || fd >= kMaxFd) return;
    pthread_mutex_lock(&guard);
    watched[fd] = kIgnored;
    if (logging()) {
        char full[PATH_MAX];
        fullPath(path, full, sizeof full);
        if (inFolder(full)) {
            watched[fd] = kData;
            record(kOpen, fd, 0, full, NULL, 0);
        }
    }
    pthread_mutex_unlock(&guard);
}

static void wrote(int fd, uint64_t offset, const void* data, ssize_t n)
{
    if (n <= 0) return;
    pthread_mutex_lock(&guard);
    if (logging()) {
        const int watch = watchOf(fd);
        if (watch == kData) record(kWrite, fd, offset, NULL, data, (uint64_t)n);
        if (watch == kTraceFile) record(kTrace, fd, 0, NULL, data, (uint64_t)n);
    }
    pthread_mutex_unlock(&guard);
}

static void named(uint32_t kind, const char* from, const char* to)
{
    pthread_mutex_lock(&guard);
    if (logging()) {
        char a[PATH_MAX], b[PATH_MAX], both[2 * PATH_MAX + 2];
        fullPath(from, a, sizeof a);
        if (to != NULL) fullPath(to, b, sizeof b);
        if (inFolder(a) || (to != NULL && inFolder(b))) {
            if (to != NULL) snprintf(both, sizeof both, "%s\n%s", a, b);
            record(kind, -1, 0, to != NULL ? both : a, NULL, 0);
        }
    }
    pthread_mutex_unlock(&guard);
}

static void onFd(uint32_t kind, int fd, uint64_t value)
{
    pthread_mutex_lock(&guard);
    if (logging() && fd >= 0 && fd < kMaxFd && watched[fd] == kData) record(kind, fd, value, NULL, NULL, 0);
    pthread_mutex_unlock(&guard);
}

static mode_t modeOf(int flags, va_list more)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(more, int) : 0;
}

int open(const char* path, int flags, ...)
{
    findOnce();
    va_list more;
    va_start(more, flags);
    const mode_t mode = modeOf(flags, more);
    va_end(more);
    const int fd = real_open(path, flags, mode);
    opened(fd, path);
    return fd;
}

int open64(const char* path, int flags, ...)
{
    findOnce();
    va_list more;
    va_start(more, flags);
    const mode_t mode = modeOf(flags, more);
    va_end(more);
    const int fd = real_open64(path, flags, mode);
    opened(fd, path);
    return fd;
}

int close(int fd)
{
    findOnce();
    pthread_mutex_lock(&guard);
    if (fd >= 0 && fd < kMaxFd) watched[fd] = kUnknown;
    pthread_mutex_unlock(&guard);
    return real_close(fd);
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset)
{
    findOnce();
    const ssize_t n = real_pwrite(fd, data, count, offset);
    wrote(fd, (uint64_t)offset, data, n);
    return n;
}

ssize_t pwrite64(int fd, const void* data, size_t count, off64_t offset)
{
    findOnce();
    const ssize_t n = real_pwrite64(fd, data, count, offset);
    wrote(fd, (uint64_t)offset, data, n);
    return n;
}

ssize_t write(int fd, const void* data, size_t count)
{
    findOnce();
    const off_t at = fd >= 0 && fd < kMaxFd && watched[fd] == kData ? real_lseek(fd, 0, SEEK_CUR) : 0;
    const ssize_t n = real_write(fd, data, count);
    wrote(fd, (uint64_t)at, data, n);
    return n;
}

ssize_t writev(int fd, const struct iovec* parts, int count)
{
    findOnce();
    const ssize_t n = real_writev(fd, parts, count);
    ssize_t left = n;
    for (int i = 0; i < count && left > 0; ++i) {
        const ssize_t part = (ssize_t)parts[i].iov_len < left ? (ssize_t)parts[i].iov_len : left;
        if (watchOf(fd) == kTraceFile) wrote(fd, 0, parts[i].iov_base, part);
        left -= part;
    }
    return n;
}

int ftruncate(int fd, off_t length)
{
    findOnce();
    const int rc = real_ftruncate(fd, length);
    if (rc == 0) onFd(kTruncate, fd, (uint64_t)length);
    return rc;
}

int ftruncate64(int fd, off64_t length)
{
    findOnce();
    const int rc = real_ftruncate64(fd, length);
    if (rc == 0) onFd(kTruncate, fd, (uint64_t)length);
    return rc;
}

// A sync is logged once it has returned: what it covered is on the disk from then on.
int fsync(int fd)
{
    findOnce();
    const int rc = real_fsync(fd);
    if (rc == 0) onFd(kSync, fd, 0);
    return rc;
}

int fdatasync(int fd)
{
    findOnce();
    const int rc = real_fdatasync(fd);
    if (rc == 0) onFd(kSync, fd, 0);
    return rc;
}

int unlink(const char* path)
{
    findOnce();
    const int rc = real_unlink(path);
    if (rc == 0) named(kRemove, path, NULL);
    return rc;
}

int rename(const char* from, const char* to)
{
    findOnce();
    const int rc = real_rename(from, to);
    if (rc == 0) named(kRename, from, to);
    return rc;
}

#include "engine/store/FolderLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/store/DataFile.h"

namespace escort {

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);
}

// What was moved must be what was found: a game starting beside this one on the same broken
// lock may have moved it first and made its own lock file in its place, which goes back.
bool FolderLock::moveAsideWhatIsInTheWay()
{
    struct stat found { };
    if (::lstat(file_.c_str(), &found) != 0 || S_ISREG(found.st_mode)) return true;
    const std::string what = kindOfFile(file_);
    std::filesystem::path aside;
    try {
        aside = keepDamagedFileAside(file_);
    } catch (const std::filesystem::filesystem_error& e) {
        reason_ = "the lock file " + file_.string() + " is " + what + ", and it cannot be moved aside (" +
            e.code().message() + ")";
        return false;
    }
    struct stat moved { };
    if (::lstat(aside.c_str(), &moved) == 0 && (moved.st_dev != found.st_dev || moved.st_ino != found.st_ino)) {
        ::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, file_.c_str(), RENAME_NOREPLACE);
        return true;
    }
    notice_ = "escort: the lock file " + file_.string() + " was " + what + ", not a file; it was moved aside as " +
        aside.string() + " and a new one made";
    return true;
}

FolderLock::State FolderLock::take()
{
    if (state_ == State::Held) return state_;
    state_ = State::Free;
    if (!moveAsideWhatIsInTheWay()) return state_;
    // A folder that may only be read can still be locked through a lock file made earlier.
    int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason_ = "the lock file " + file_.string() + " cannot be made or opened: " + std::strerror(errno);
        if (const auto inTheWay = whatIsInTheWay(file_))
            reason_ += " (" + inTheWay->why + "; nothing is saved until " + inTheWay->fix + ")";
        return state_;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        state_ = error == EWOULDBLOCK ? State::HeldByAnotherGame : State::Free;
        reason_ = error == EWOULDBLOCK ? "another copy of the game holds it" : std::strerror(error);
        return state_;
    }
    fd_ = fd;
    state_ = State::Held;
    reason_.clear();
    return state_;
}

}  // namespace escort

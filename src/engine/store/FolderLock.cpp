/*
 * Holds a non-blocking exclusive flock for as long as its descriptor stays open. After a failed
 * take() the caller may try again, and each attempt renews the state and reason.
 */
#include "engine/store/FolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace escort {

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::State FolderLock::take()
{
    // A second descriptor would be refused by our own lock, as flock belongs to the open file, not
    // the process.
    if (state_ == State::Held) return state_;
    // A folder that may only be read can still be locked through a lock file made earlier.
    int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        reason_ = "the lock file " + file_.filename().string() + " cannot be made: " + std::strerror(errno);
        state_ = State::Free;
        return state_;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close(), which may overwrite errno.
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

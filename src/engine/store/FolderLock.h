#pragma once

#include <filesystem>
#include <string>

namespace escort {

// An advisory lock on a file in the data folder, held while one game plays on it. The system
// lets go of it with the process, however the process ends: a killed game never leaves it held.
// Something other than a file in the lock's place (a folder, a link, even one to nowhere) would
// stop every game from saving for good: it is moved aside, as a damaged save is, and a new lock
// file made.
class FolderLock {
public:
    enum class State {
        Free,  // not held: the lock file cannot be made (see reason())
        Held,
        HeldByAnotherGame,
    };
    explicit FolderLock(std::filesystem::path file) : file_(std::move(file)) { }
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries to take it, unless already held; says how that went.
    State take();
    State state() const noexcept { return state_; }
    const std::string& reason() const noexcept { return reason_; }
    // The line about what was found in the lock's place and moved aside; empty when nothing was.
    const std::string& notice() const noexcept { return notice_; }

private:
    bool moveAsideWhatIsInTheWay();

    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Free;
    std::string reason_;
    std::string notice_;
};

}  // namespace escort

/*
 * Works out at each call whether this game may write in the data folder, and lets through one line
 * per subject when writing fails.
 */
#include "engine/store/SaveFolder.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include <unistd.h>

namespace escort {

SaveFolder::SaveFolder(std::filesystem::path path, Locking locking)
    : path_(std::move(path)), locking_(locking), lock_(path_ / "save.lock")
{
}

bool SaveFolder::mayWrite()
{
    // Once seen, another game's hold is final: the lock is not tried again, even after that game
    // ends.
    if (!anotherGame_ && locking_ == Locking::Take && lock_.take() == FolderLock::State::HeldByAnotherGame)
        anotherGame_ = true;
    if (anotherGame_) {
        whyNot_ = "another copy of the game is playing on it";
        return false;
    }
    // Comes before the test of the lock's state, so the system's own reason wins when both fail.
    if (::access(path_.c_str(), W_OK | X_OK) != 0) {
        whyNot_ = std::strerror(errno);
        return false;
    }
    if (locking_ == Locking::Take && lock_.state() != FolderLock::State::Held) {
        whyNot_ = lock_.reason();
        return false;
    }
    whyNot_.clear();
    return true;
}

std::string SaveFolder::firstWriteFailure(const std::string& line, About about)
{
    // A later line about the same subject is dropped even if its words differ.
    if (!told_.insert(about).second) return "";
    return line;
}

void SaveFolder::tellWriteFailure(const std::string& line, About about)
{
    const std::string said = firstWriteFailure(line, about);
    if (!said.empty()) std::cerr << said << "\n";
}

}  // namespace escort

#pragma once

#include <filesystem>
#include <string>

#include "engine/store/FolderLock.h"

namespace escort {

// The data folder as the save and the analytics outbox of one game share it: the lock that
// makes it this game's while it plays, and the one line the player is told when it cannot be
// written, however many files and writes that stops.
class SaveFolder {
public:
    enum class Locking {
        Take,  // a game: nothing is written without the folder's lock
        None,  // a tool or a test that opens one file
    };
    SaveFolder(std::filesystem::path path, Locking locking);

    const std::filesystem::path& path() const noexcept { return path_; }
    // Whether this game may write in the folder now: it holds the lock (taken here when it can
    // be) and the folder can be written. whyNot() says why not.
    bool mayWrite();
    const std::string& whyNot() const noexcept { return whyNot_; }
    // Another copy of the game held the lock: this one never writes here.
    bool anotherGamePlays() const noexcept { return anotherGame_; }

    // The line about a failure to write, the first time there is one; empty after that.
    std::string firstWriteFailure(const std::string& line);
    // The same, said on standard error.
    void tellWriteFailure(const std::string& line);

private:
    std::filesystem::path path_;
    Locking locking_;
    FolderLock lock_;
    bool anotherGame_ = false;
    bool told_ = false;
    std::string whyNot_;
};

}  // namespace escort

#pragma once

#include <filesystem>
#include <set>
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

    // What a line about a failure to write is about: the folder (a full disk, a folder that may
    // not be written) is one thing for both files; a file in the way is a thing of its own.
    enum class About { Folder, Save, Outbox };
    // The line about a failure to write, the first time there is one about that; empty after.
    std::string firstWriteFailure(const std::string& line, About about = About::Folder);
    // The same, said on standard error.
    void tellWriteFailure(const std::string& line, About about = About::Folder);
    // The line about a lock file found in the way and moved aside; empty when there was none.
    const std::string& lockNotice() const noexcept { return lock_.notice(); }

private:
    std::filesystem::path path_;
    Locking locking_;
    FolderLock lock_;
    bool anotherGame_ = false;
    std::set<About> told_;
    std::string whyNot_;
};

}  // namespace escort

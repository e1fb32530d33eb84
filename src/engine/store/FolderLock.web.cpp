#include "engine/store/FolderLock.h"

#include "engine/platform/Page.h"

namespace escort {

// In a browser the folder is a tab's: two tabs on one save are two games on one folder. The
// page asked for the save's Web Lock before the game started (src/web/before-main.js), and the
// browser lets go of it with the tab, however the tab ends.
FolderLock::~FolderLock() = default;

FolderLock::State FolderLock::take()
{
    if (state_ == State::Held) return state_;
    const platform::PageSave save = platform::pageSave();
    if (save.lock == platform::PageSave::Lock::HeldByAnotherTab) {
        state_ = State::HeldByAnotherGame;
        reason_ = "another tab holds it";
        return state_;
    }
    fd_ = -1;  // no lock file: the tab holds it
    state_ = State::Held;
    reason_.clear();
    return state_;
}

}  // namespace escort

#pragma once
// While one lives, a crash of the game (a fatal signal: a bad memory access, an abort) keeps the
// play's recording apart and says on standard error where it is, before the game dies as it
// would have. Only what a signal handler may do is done then: a rename, a removal (`makesRoom`,
// the oldest play kept apart, so that no more than ten are) and a write.
#include <filesystem>

namespace escort {

class CrashNote {
public:
    CrashNote(const std::filesystem::path& recording, const std::filesystem::path& keptAs,
        const std::filesystem::path& makesRoom = {});
    ~CrashNote();
    CrashNote(const CrashNote&) = delete;
    CrashNote& operator=(const CrashNote&) = delete;
};

}  // namespace escort

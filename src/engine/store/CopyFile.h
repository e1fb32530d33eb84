#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/store/SqliteDatabase.h"

namespace escort {

// The copy of the saved values in a file of its own beside the save (`save-copy.db`), as the
// save's copy table holds it: where damage to the save's first page, which names its tables and
// so leaves nothing of it readable, cannot reach it. It is written with the same care (SQLite,
// one transaction, write-ahead log, full sync), after the save, and only the rows that changed.
// It is nothing the player needs to hear of: found damaged, it is made afresh from the save; a
// symbolic link is never followed, and a file that cannot be written now is tried again with
// the next copy.
class CopyFile {
public:
    using Values = std::map<std::string, std::int32_t, std::less<>>;

    explicit CopyFile(std::filesystem::path file);
    ~CopyFile();
    CopyFile(const CopyFile&) = delete;
    CopyFile& operator=(const CopyFile&) = delete;

    // The rows of the copy file at `file` whose checks hold; none when it cannot be read.
    static Values read(const std::filesystem::path& file);

    // Makes it hold `copy`, writing only the rows that differ, in one transaction. A failure
    // leaves it as it was, to be brought up to date with the next copy.
    void keep(const Values& copy) noexcept;

private:
    bool open();

    std::filesystem::path file_;
    std::unique_ptr<SqliteDatabase> db_;
    Values held_;
    bool wholeAgain_ = false;  // a row was found damaged: every row is written afresh
    bool refused_ = false;  // a symbolic link: never followed
};

// Where the copy file of the save in `folder` is.
std::filesystem::path copyFilePath(const std::filesystem::path& folder);

}  // namespace escort

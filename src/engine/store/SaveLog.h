#pragma once

#include <filesystem>

namespace escort {

// Whether the write-ahead log beside a save (FILE-wal) holds that save's own last changes.
// SQLite replays whatever log lies beside a file it opens: a save put back from elsewhere beside
// a killed game's log would have another save's pages replayed onto it, without a word. Every
// commit of the save numbers its header on by one (SQLite's user_version, SqliteStore::save),
// so the log carries the header of each of its commits, and a log belongs to the file whose own
// number is the one before the log's first commit or one of its commits (a log folded into the
// file in part). Only the frames SQLite would replay count: those of whole commits whose salt
// and checksums hold.
enum class LogOwnership {
    Belongs,
    DoesNotBelong,
    CannotTell,  // no log, no commit in it that changed the header, or a file too short to read
};
LogOwnership logOwnership(const std::filesystem::path& file);

}  // namespace escort

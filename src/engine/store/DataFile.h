#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace escort {

// A data file that SQLite found damaged, or that is not a file of this game: kept aside, never
// written. Anything else that goes wrong opening a file is a failure to write now (a full disk,
// a folder that cannot be written), which leaves the file as it is.
class FileDamage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why one of the game's files, or a journal of one, is in the way of saving, and what the
// player can do about it: a thing of the player's to put right, neither a full disk nor damage.
struct InTheWay {
    std::string why;  // "it belongs to root, and the game plays as nobody"
    std::string fix;  // what is to be done: "it is given to nobody (chown nobody FILE)"
};

// A file the game opened that SQLite would only read.
class FileNotWritable : public std::runtime_error {
public:
    explicit FileNotWritable(InTheWay inTheWay) : std::runtime_error(inTheWay.why), inTheWay_(std::move(inTheWay)) { }
    const InTheWay& inTheWay() const noexcept { return inTheWay_; }

private:
    InTheWay inTheWay_;
};

// What stands in the way of writing FILE: FILE or one of its SQLite journals that this process
// may not write, or a journal that is not a file. None when nothing does (a file not there yet
// is no obstacle: the folder says whether it can be made).
std::optional<InTheWay> whatIsInTheWay(const std::filesystem::path& file);

// What a thing that is not a regular file is, for the player's line: "a folder", "a pipe".
std::string kindOfFile(const std::filesystem::path& file);

// How opening one of the game's data files (the save, the analytics outbox) for writing went.
struct CarefulOpening {
    enum class Outcome {
        Opened,
        OpenedAfresh,  // the file found was damaged: kept aside, and a fresh one opened
        CannotWrite,  // the folder cannot be written now (a full disk): left as it is
        InTheWay,  // the file or a journal cannot be written by this game: left as it is
        Refused,  // a symbolic link: left alone, never followed
    };
    Outcome outcome = Outcome::Opened;
    std::string reason;  // what was wrong with the file found, or why it cannot be written
    std::string fix;  // for InTheWay: what the player can do
    std::filesystem::path keptAside;
};

// Opens `file` through `open`, which opens and checks it, throws FileDamage for damage and
// FileNotWritable for a file it may only read. Before anything opens it: a symbolic link (the
// file or one of its journals) is refused, a file or journal in the way is said to be, and
// when a killed game's journals lie beside it
// the files are copied as found, so that a damaged file is kept aside exactly as it was (opening
// it would fold the log into it). A damaged file goes aside as FILE.damaged-N with its journals
// and `open` is called again on a fresh one.
CarefulOpening openCarefully(const std::filesystem::path& file, const std::function<void()>& open);

// Moves FILE and its SQLite journals aside to FILE.damaged-N; returns the new name.
std::filesystem::path keepDamagedFileAside(const std::filesystem::path& file);

// Moves FILE's SQLite journals alone aside, to FILE.stale-N-wal and FILE.stale-N-shm; returns
// where the log went. Throws std::filesystem::filesystem_error.
std::filesystem::path keepStaleJournalsAside(const std::filesystem::path& file);

// A reason on one line, whatever the library said.
std::string oneLine(std::string reason);

}  // namespace escort

#pragma once

#include <filesystem>
#include <functional>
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

// How opening one of the game's data files (the save, the analytics outbox) for writing went.
struct CarefulOpening {
    enum class Outcome {
        Opened,
        OpenedAfresh,  // the file found was damaged: kept aside, and a fresh one opened
        CannotWrite,  // left as it is
        Refused,  // a symbolic link: left alone, never followed
    };
    Outcome outcome = Outcome::Opened;
    std::string reason;  // what was wrong with the file found, or why it cannot be written
    std::filesystem::path keptAside;
};

// Opens `file` through `open`, which opens and checks it and throws FileDamage for damage.
// Before anything opens it: a symbolic link (the file or one of its journals) is refused, a
// journal that is not a file cannot be written, and when a killed game's journals lie beside it
// the files are copied as found, so that a damaged file is kept aside exactly as it was (opening
// it would fold the log into it). A damaged file goes aside as FILE.damaged-N with its journals
// and `open` is called again on a fresh one.
CarefulOpening openCarefully(const std::filesystem::path& file, const std::function<void()>& open);

// Moves FILE and its SQLite journals aside to FILE.damaged-N; returns the new name.
std::filesystem::path keepDamagedFileAside(const std::filesystem::path& file);

// A reason on one line, whatever the library said.
std::string oneLine(std::string reason);

}  // namespace escort

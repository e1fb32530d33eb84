#pragma once
// Where the plays in a window are recorded: recordings/ in the data folder. The last ten plays
// are kept and older ones removed; a play that met a fault, an error or a crash is kept apart
// (its name ends in "-kept"), the last ten of those.
#include <filesystem>

namespace escort {

inline constexpr std::size_t kRecordingsKept = 10;

std::filesystem::path recordingsFolder(const std::filesystem::path& data);

// A new file for a play starting now, named by the time; older plays beyond the last ten are
// removed to make room. Throws std::filesystem::filesystem_error when the folder cannot be made.
std::filesystem::path newRecordingFile(const std::filesystem::path& data);

// The name a play's file takes when it is kept apart.
std::filesystem::path keptName(const std::filesystem::path& recording);

// Moves a play's file to its kept name (it may still be being written) and returns where it is
// now; where it cannot be moved, it stays where it was. The oldest kept apart goes beyond ten.
std::filesystem::path keepRecording(const std::filesystem::path& recording);

// The play kept apart that goes should this one be kept apart too (the oldest, when ten are
// kept already; none otherwise): asked ahead, for a crash, when no folder can be read.
std::filesystem::path keptPlayToGoFor(const std::filesystem::path& recording);

}  // namespace escort

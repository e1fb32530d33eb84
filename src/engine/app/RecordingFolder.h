#pragma once
// Where the plays in a window are recorded: recordings/ in the data folder. The last ten plays
// are kept and older ones removed; a play that met a fault, an error or a crash is kept apart
// (its name ends in "-kept"), the last ten of those.
#include <filesystem>

namespace escort {

inline constexpr int kRecordingsKept = 10;

std::filesystem::path recordingsFolder(const std::filesystem::path& data);

// A new file for a play starting now, named by the time; older plays beyond the last ten are
// removed to make room. Throws std::filesystem::filesystem_error when the folder cannot be made.
std::filesystem::path newRecordingFile(const std::filesystem::path& data);

// The name a play's file takes when it is kept apart.
std::filesystem::path keptName(const std::filesystem::path& recording);

// Moves a play's file to its kept name (it may still be being written) and returns where it is
// now; where it cannot be moved, it stays where it was.
std::filesystem::path keepRecording(const std::filesystem::path& recording);

}  // namespace escort

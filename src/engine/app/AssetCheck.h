#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

namespace escort {

// Loads every scene, template and sound recipe file under the given files or folders, without
// running anything; prints one line per file and returns the number of files that failed. A
// sound is also made and measured: its length and loudness are listed, and one that is too loud
// fails.
int checkAssets(const std::vector<std::filesystem::path>& paths, const std::filesystem::path& assets, std::ostream& out,
    std::ostream& errors);

}  // namespace escort

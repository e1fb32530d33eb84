#pragma once

#include <filesystem>

namespace escort {

// The assets folder the game plays from: $ESCORT_ASSETS when set, else the assets/ beside the
// program's folder, else the source tree's.
std::filesystem::path gameAssetsFolder();

}  // namespace escort

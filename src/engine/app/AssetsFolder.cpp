/*
 * Finds the assets folder by trying three places in order; an empty ESCORT_ASSETS counts as unset.
 */
#include "engine/app/AssetsFolder.h"

#include <cstdlib>

namespace escort {

namespace fs = std::filesystem;

fs::path gameAssetsFolder()
{
    if (const char* env = std::getenv("ESCORT_ASSETS"); env != nullptr && *env != '\0') return env;
    std::error_code ec;
    // A program at /opt/game/bin/escort gives /opt/game/assets, taken only if it holds scenes.
    const fs::path besideBinary = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
    if (!ec && fs::exists(besideBinary / "scenes")) return besideBinary;
    return ESCORT_SOURCE_ASSETS;
}

}  // namespace escort

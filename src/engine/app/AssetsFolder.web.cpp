#include "engine/app/AssetsFolder.h"

namespace escort {

// A browser's game has its assets preloaded into its own file system, at one place.
std::filesystem::path gameAssetsFolder()
{
    return "/assets";
}

}  // namespace escort

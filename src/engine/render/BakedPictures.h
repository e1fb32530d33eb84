#pragma once
// The UI's pictures as painted, kept in a file the build makes beside the program
// (ui-pictures.bin): painting them was most of the game's own share of a window's start. They
// change only with the code that paints them, and the build paints them again whenever the
// game's code changes.

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/render/PictureArt.h"

namespace escort::render {

// False when the file cannot be written whole.
bool writeBakedPictures(const std::filesystem::path& file, const std::vector<PictureArt>& art);

// The pictures as written, in order; none when there is no such file, or one that is cut short,
// longer or makes no sense.
std::optional<std::vector<PictureArt>> readBakedPictures(const std::filesystem::path& file);

}  // namespace escort::render

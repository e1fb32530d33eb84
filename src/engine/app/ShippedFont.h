#pragma once

#include <filesystem>

namespace escort {

// The UI font baked when the game was built, kept beside the program (ui-font.bin): a first
// launch reads it instead of baking. Empty when the program's own folder cannot be found.
std::filesystem::path shippedUiFont();
// The same for the UI's pictures, painted when the game was built (ui-pictures.bin).
std::filesystem::path shippedUiPictures();

}  // namespace escort

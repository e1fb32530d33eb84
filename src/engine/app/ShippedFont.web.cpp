#include "engine/app/ShippedFont.h"

namespace escort {

// Preloaded with the assets, without the font file it was baked from.
std::filesystem::path shippedUiFont()
{
    return "/ui-font.bin";
}

// Preloaded with the assets too.
std::filesystem::path shippedUiPictures()
{
    return "/ui-pictures.bin";
}

}  // namespace escort

/*
 * Packs pictures and letters into one texture; both are built against builder_ first, and look up
 * their places only after pack() succeeds.
 */
#include "engine/render/UiAtlas.h"

#include <stdexcept>

namespace escort::render {

UiAtlas::UiAtlas(
    const std::string& fontPath, const std::filesystem::path& fontCache, const std::filesystem::path& shippedFont)
    : pictures_(builder_), glyphs_(fontPath, builder_, fontCache, shippedFont)
{
    if (!builder_.pack()) throw std::runtime_error("the UI pictures and font do not fit one atlas");
    pictures_.locate(builder_);
    glyphs_.locate(builder_);
}

}  // namespace escort::render

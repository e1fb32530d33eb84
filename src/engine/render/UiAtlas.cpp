/*
 * Fills one texture in a fixed order: the pictures and the glyphs are first handed to the shared
 * builder, then packed together, and only then can each look up where its images landed. An atlas
 * that cannot hold both is an error.
 */
#include "engine/render/UiAtlas.h"

#include <stdexcept>

#include "engine/render/BakedPictures.h"

namespace escort::render {

namespace {

std::vector<PictureArt> shippedOrPainted(const std::filesystem::path& shipped)
{
    if (!shipped.empty())
        if (auto baked = readBakedPictures(shipped)) return std::move(*baked);
    return paintPictures();
}

}  // namespace

UiAtlas::UiAtlas(const std::string& fontPath, const std::filesystem::path& fontCache,
    const std::filesystem::path& shippedFont, const std::filesystem::path& shippedPictures)
    : pictures_(builder_, shippedOrPainted(shippedPictures)), glyphs_(fontPath, builder_, fontCache, shippedFont)
{
    if (!builder_.pack()) throw std::runtime_error("the UI pictures and font do not fit one atlas");
    pictures_.locate(builder_);
    glyphs_.locate(builder_);
}

}  // namespace escort::render

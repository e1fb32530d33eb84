#pragma once
// Everything the canvases draw from, in one texture: the painted pictures and the font.

#include <string>

#include "engine/render/AtlasBuilder.h"
#include "engine/render/GlyphSet.h"
#include "engine/render/PictureLibrary.h"

namespace escort::render {

class UiAtlas {
public:
    // Throws FontError if the font cannot be read. `fontCache`, `shippedFont`: see GlyphSet.
    // The pictures come from `shippedPictures` (BakedPictures.h) when it holds them, else are
    // painted.
    explicit UiAtlas(const std::string& fontPath = defaultFontPath, const std::filesystem::path& fontCache = {},
        const std::filesystem::path& shippedFont = {}, const std::filesystem::path& shippedPictures = {});

    const PictureLibrary& pictures() const { return pictures_; }
    const GlyphSet& glyphs() const { return glyphs_; }
    // Row 0 is v = 0. Empty of pixels once they are released.
    const RgbaImage& image() const { return builder_.atlas(); }
    // After the upload: see AtlasBuilder::releasePixels.
    void releasePixels() { builder_.releasePixels(); }

private:
    AtlasBuilder builder_;
    PictureLibrary pictures_;
    GlyphSet glyphs_;
};

}  // namespace escort::render

#pragma once
// The UI font: DejaVu Sans Bold baked once as signed-distance glyphs into the UI atlas, so
// labels stay crisp from small captions to the big coin count, and can carry an outline.

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/AtlasBuilder.h"

namespace escort::render {

inline constexpr const char* defaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct BakedFont;

// The letters the game draws, baked from the font file as distance fields. Throws FontError.
BakedFont bakeFont(const std::string& fontPath);

// Sizes are in line heights (one line of text is 1 tall), y up, from the pen on the baseline.
struct Glyph {
    glm::vec2 quadMin{0.0f};
    glm::vec2 quadMax{0.0f};
    float advance = 0.0f;
    bool visible = false;  // a space has an advance but nothing to draw
    AtlasRegion region;
};

class GlyphSet {
public:
    // Throws FontError when the font file is missing or unreadable. Letters baked from the same
    // font file the same way are read instead of baked again: from `shippedFile`, baked when
    // the game was built, else from `cacheFile`, where freshly baked ones are kept for next time.
    GlyphSet(const std::string& fontPath, AtlasBuilder& atlas, const std::filesystem::path& cacheFile = {},
        const std::filesystem::path& shippedFile = {});
    void locate(const AtlasBuilder& atlas);

    // Characters the font lacks come back as '?'.
    const Glyph& glyph(char32_t code) const;
    float kerning(char32_t left, char32_t right) const;
    float capHeight() const { return capHeight_; }
    float lineSpacing() const { return lineSpacing_; }
    // How far the stored distance moves per line height; an outline of width w (in line
    // heights) reaches down to edge - w * distancePerLineHeight.
    float distancePerLineHeight() const { return distancePerLineHeight_; }
    // How far a letter's quad reaches past its ink on each side, in line heights: the room its
    // distance field needs for outlines and soft edges.
    static float quadPadding();
    static constexpr float edgeValue = 128.0f / 255.0f;
    // Changes with anything in how the letters are baked: a font baked another way is baked again.
    static constexpr std::uint32_t bakeRecipe = 1;

private:
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<char32_t, std::size_t> handles_;
    std::vector<float> asciiKerning_;  // [left - 32][right - 32]
    float capHeight_ = 0.7f;
    float lineSpacing_ = 1.0f;
    float distancePerLineHeight_ = 1.0f;
};

}  // namespace escort::render

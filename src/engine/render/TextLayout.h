#pragma once
// Sets a label's letters in place: lines are centred vertically on the anchor and aligned to
// it horizontally. Everything is in line heights; the caller scales by the label's height.

#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlyphSet.h"

namespace escort::render {

struct GlyphQuad {
    glm::vec2 min;
    glm::vec2 max;
    const AtlasRegion* region;
};

// Appends one quad per visible letter to `out`.
void layoutText(std::string_view text, TextAlign align, const GlyphSet& glyphs, std::vector<GlyphQuad>& out);

// Width of the widest line, in line heights: lets UI code size a panel to its label.
float measureText(std::string_view text, const GlyphSet& glyphs);

// How much room the text takes, in line heights: the widest line's advance across, and one
// line height for the first line plus the line spacing for each further one.
glm::vec2 measureBlock(std::string_view text, const GlyphSet& glyphs);

// The line height a label of `height` is drawn at so that its text fits `box` (in the same
// units; a side of 0 or less sets no limit that way): `height` itself when it fits.
float fittedHeight(std::string_view text, float height, glm::vec2 box, const GlyphSet& glyphs);

// What a player sees of laid-out letters (GlyphQuads of one label, in line heights): the box
// around their ink, grown by `outline` line heights on every side; empty (min > max) for no ink.
struct InkBounds {
    glm::vec2 min{1.0f};
    glm::vec2 max{-1.0f};
    bool empty() const { return min.x > max.x; }
};
InkBounds inkBounds(const std::vector<GlyphQuad>& quads, const GlyphSet& glyphs, float outline);

}  // namespace escort::render

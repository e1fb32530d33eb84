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

}  // namespace escort::render

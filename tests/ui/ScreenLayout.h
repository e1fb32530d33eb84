#pragma once
// What a player would complain of on a screen, read off the frame the game hands its renderer:
// the canvases' pictures and labels as they are drawn (anchors, sizes, fitted text), in the
// order they are drawn. World signs and canvas models (the coins) are left out.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlyphSet.h"

namespace escort::test {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float area() const { return std::max(max.x - min.x, 0.0f) * std::max(max.y - min.y, 0.0f); }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Inside `outer`, allowing `slack` canvas units at each side.
    bool inside(const Rect& outer, float slack) const;
    bool overlaps(const Rect& other, float slack) const;
};

struct DrawnPicture {
    std::string picture;
    Rect rect;  // canvas units, around the picture however it is turned
    float opacity = 1.0f;
    std::size_t rank = 0;  // drawing order over the whole frame
};

struct DrawnLabel {
    std::string text;
    Rect ink;  // what shows of its letters, outline included
    glm::vec2 anchor{0.0f};  // where its object stands
    float height = 0.0f;  // of a line, as drawn
    float fontHeight = 0.0f;  // of a line, as asked for
    float opacity = 1.0f;
    std::size_t rank = 0;
};

struct DrawnScreen {
    Rect screen;
    std::vector<DrawnPicture> pictures;
    std::vector<DrawnLabel> labels;
};

DrawnScreen readScreen(const render::DrawList& frame, glm::ivec2 framebuffer, const render::GlyphSet& glyphs);

// Everything wrong with a screen, one line each; empty when it is right:
// - a label's text runs off the screen;
// - a label's text runs off its panel (the smallest panel, button, banner, bar or star drawn
//   under the place its label stands);
// - a label is drawn smaller than its font size: its text does not fit its box;
// - two labels cover each other, whatever lies between them (a ghost through a dimmed layer);
// - a picture drawn over a label covers its text;
// - a label's text runs onto a picture under it that is not its panel or a backdrop of it.
// Layers that cover the whole screen (shades, the result background) and glows behind the
// banners (rays) cover nothing: they are meant to lie over or under everything.
std::vector<std::string> layoutProblems(const DrawnScreen& screen);

}  // namespace escort::test

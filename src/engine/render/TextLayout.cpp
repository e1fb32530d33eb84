/*
 * Places letters by walking UTF-8 text line by line with a pen that moves by kerning and advance.
 * Measuring and layout split lines through the same forEachLine and take widths from lineWidth, so
 * a measured label matches its drawn one. Heights grow upwards and sizes are in line heights until
 * fittedHeight brings in the label's own height.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/Utf8.h"

namespace escort::render {
namespace {

float lineWidth(std::string_view line, const GlyphSet& glyphs)
{
    float pen = 0.0f;
    char32_t previous = 0;
    // nextCodePoint moves `at` on, so the loop has no step of its own.
    for (std::size_t at = 0; at < line.size();) {
        const char32_t code = nextCodePoint(line, at);
        pen += glyphs.kerning(previous, code) + glyphs.glyph(code).advance;
        previous = code;
    }
    return pen;
}

// Passes views into `text`, not copies. An empty text still yields one line, and a trailing
// newline yields an empty last one, in step with the newline counts used for heights.
template <typename EachLine> void forEachLine(std::string_view text, EachLine&& each)
{
    std::size_t start = 0;
    int index = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        each(text.substr(start, end == std::string_view::npos ? text.size() - start : end - start), index++);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace

void layoutText(std::string_view text, TextAlign align, const GlyphSet& glyphs, std::vector<GlyphQuad>& out)
{
    if (text.empty()) return;
    const int lineCount = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // The block's middle sits on the anchor; the middle of a line is half its capital height.
    const float firstBaseline =
        0.5f * static_cast<float>(lineCount - 1) * glyphs.lineSpacing() - 0.5f * glyphs.capHeight();
    forEachLine(text, [&](std::string_view line, int index) {
        const float width = lineWidth(line, glyphs);
        float pen = align == TextAlign::Left ? 0.0f : align == TextAlign::Centre ? -0.5f * width : -width;
        // With two lines, a spacing of 1.2 and capitals 0.7 high, the baselines are 0.25 and
        // -0.95, so the line middles sit at 0.6 and -0.6 around the anchor.
        const float baseline = firstBaseline - static_cast<float>(index) * glyphs.lineSpacing();
        char32_t previous = 0;
        for (std::size_t at = 0; at < line.size();) {
            const char32_t code = nextCodePoint(line, at);
            pen += glyphs.kerning(previous, code);
            const Glyph& glyph = glyphs.glyph(code);
            if (glyph.visible) {
                const glm::vec2 origin{pen, baseline};
                // The quad points at the glyph's region, so it must not outlive the glyph set.
                out.push_back({origin + glyph.quadMin, origin + glyph.quadMax, &glyph.region});
            }
            pen += glyph.advance;
            previous = code;
        }
    });
}

float measureText(std::string_view text, const GlyphSet& glyphs)
{
    float widest = 0.0f;
    forEachLine(text, [&](std::string_view line, int) { widest = std::max(widest, lineWidth(line, glyphs)); });
    return widest;
}

glm::vec2 measureBlock(std::string_view text, const GlyphSet& glyphs)
{
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    return {measureText(text, glyphs), 1.0f + lines * glyphs.lineSpacing()};
}

float fittedHeight(std::string_view text, float height, glm::vec2 box, const GlyphSet& glyphs)
{
    if (text.empty() || height <= 0.0f) return height;
    const glm::vec2 room = measureBlock(text, glyphs) * height;
    // Room grows in proportion to height, so the smaller ratio satisfies both sides. Text needing
    // 10 by 2 in a box of 8 by 1 gets min(0.8, 0.5), half its height; fit never exceeds 1, so text
    // is not enlarged.
    float fit = 1.0f;
    if (box.x > 0.0f && room.x > box.x) fit = std::min(fit, box.x / room.x);
    if (box.y > 0.0f && room.y > box.y) fit = std::min(fit, box.y / room.y);
    return height * fit;
}

InkBounds inkBounds(const std::vector<GlyphQuad>& quads, const GlyphSet& glyphs, float outline)
{
    InkBounds bounds;
    // A letter's quad holds its distance field, which runs past the ink on every side.
    const float inset = glyphs.quadPadding() - outline;
    for (const GlyphQuad& quad : quads) {
        const glm::vec2 lo = quad.min + inset;
        const glm::vec2 hi = quad.max - inset;
        // A quad smaller than twice the inset would turn inside out. Skipping it also means bounds
        // stops being empty once the first box is stored.
        if (lo.x > hi.x || lo.y > hi.y) continue;
        if (bounds.empty()) {
            bounds = {lo, hi};
        } else {
            bounds.min = glm::min(bounds.min, lo);
            bounds.max = glm::max(bounds.max, hi);
        }
    }
    return bounds;
}

}  // namespace escort::render

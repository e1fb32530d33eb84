/*
 * Sorts a canvas's items into drawing order and appends each one's quads to a single vertex list,
 * so later quads cover earlier ones. Pictures become one quad or a grid of up to nine, cut off
 * where a fill ends; labels become one quad per laid-out glyph, with another set beneath for a
 * drop shadow. Everything starts as a span of a unit quad centred on the origin, or as a glyph box
 * in line heights, and the item's model matrix carries it into canvas units. build() drives all
 * this and notes where the 3D models go in between.
 */
#include "engine/render/CanvasBatch.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace escort::render {
namespace {

// Clamps first, since a value outside 0..1 would not fit a byte; 0.2 becomes 51.
glm::u8vec4 toBytes(glm::vec4 colour)
{
    return glm::u8vec4(glm::round(glm::clamp(colour, 0.0f, 1.0f) * 255.0f));
}

// A stretch along one axis of a quad, together with the texture coordinates at its two ends.
struct Span {
    float from;
    float to;
    float uvFrom;
    float uvTo;
};

// Cuts a span of the unit quad at `limit`, keeping the part below it (or above it when
// keepBelow is false); false when nothing is left.
bool clip(Span& span, float limit, bool keepBelow)
{
    // Uses the span's current ends, so the uv must be worked out before the end is moved. Cutting
    // -0.5..0.5 with uv 0.2..0.6 at 0 gives a uv of 0.4. The checks below return early for an
    // empty span, so the length is not zero here.
    const auto uvAt = [&](float x) {
        return span.uvFrom + (span.uvTo - span.uvFrom) * (x - span.from) / (span.to - span.from);
    };
    if (keepBelow) {
        if (span.from >= limit) return false;
        if (span.to > limit) {
            span.uvTo = uvAt(limit);
            span.to = limit;
        }
    } else {
        if (span.to <= limit) return false;
        if (span.from < limit) {
            span.uvFrom = uvAt(limit);
            span.from = limit;
        }
    }
    return true;
}

// The unit quad's cuts along one axis: the whole, or two fixed borders and a stretched middle.
// `edge` is the border's share of the quad's side.
int nineSliceSpans(float borderTexels, float edge, float texel, float uvMin, float uvMax, std::array<Span, 3>& spans)
{
    // Written as a negated comparison so that NaN, which a sprite of zero size gives, also ends up
    // with the single plain span.
    if (borderTexels <= 0.0f || !(edge > 0.0f)) {
        spans[0] = {-0.5f, 0.5f, uvMin, uvMax};
        return 1;
    }
    // At one half the two borders meet and the middle shrinks to nothing; beyond that they would
    // overlap.
    edge = std::min(edge, 0.5f);
    const float uvBorder = borderTexels * texel;
    spans[0] = {-0.5f, -0.5f + edge, uvMin, uvMin + uvBorder};
    spans[1] = {-0.5f + edge, 0.5f - edge, uvMin + uvBorder, uvMax - uvBorder};
    spans[2] = {0.5f - edge, 0.5f, uvMax - uvBorder, uvMax};
    return 3;
}

// Adds four vertices in the order that CanvasQuads promises. quadCount() divides by four, so
// nothing else may be added in between. The model's depth is dropped, leaving the order in the
// list to decide what covers what.
void addQuad(const glm::mat4& model, const Span& x, const Span& y, glm::u8vec4 colour, glm::u8vec4 outline,
    glm::vec4 shading, CanvasQuads& out)
{
    const auto corner = [&](float px, float py, float u, float v) {
        const glm::vec4 p = model * glm::vec4(px, py, 0.0f, 1.0f);
        out.vertices.push_back({glm::vec2(p), glm::vec2(u, v), colour, outline, shading});
    };
    corner(x.from, y.from, x.uvFrom, y.uvFrom);
    corner(x.to, y.from, x.uvTo, y.uvFrom);
    corner(x.to, y.to, x.uvTo, y.uvTo);
    corner(x.from, y.to, x.uvFrom, y.uvTo);
}

}  // namespace

void itemsInDrawingOrder(const Canvas& canvas, std::vector<CanvasItem>& out)
{
    using Kind = CanvasItem::Kind;
    out.clear();
    for (std::size_t i = 0; i < canvas.sprites.size(); ++i)
        out.push_back({canvas.sprites[i].sortingOrder, Kind::Sprite, i});
    for (std::size_t i = 0; i < canvas.fills.size(); ++i)
        out.push_back({canvas.fills[i].sortingOrder, Kind::FillImage, i});
    for (std::size_t i = 0; i < canvas.texts.size(); ++i) out.push_back({canvas.texts[i].sortingOrder, Kind::Label, i});
    // std::sort does not keep equal items in place, so kind and index settle ties and the order
    // stays the same from frame to frame.
    std::sort(out.begin(), out.end(), [](const CanvasItem& a, const CanvasItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.index < b.index;
    });
}

void CanvasBatcher::build(const Canvas& canvas, CanvasQuads& out)
{
    out.clear();
    itemsInDrawingOrder(canvas, items_);

    const PictureLibrary& pictures = atlas_.pictures();
    // A name the library does not know gets the fallback picture, so the item still shows.
    const auto pictureNamed = [&](const std::string& name) -> const Picture& {
        const Picture* picture = pictures.find(name);
        return picture != nullptr ? *picture : pictures.fallback();
    };
    bool modelsPlaced = false;
    for (const CanvasItem& item : items_) {
        // Taken before the first item at or above the models' order adds its quads. With models at
        // 10, items at 9 lie under them and items at 10 over them.
        if (!modelsPlaced && item.sortingOrder >= canvas.modelsSortingOrder) {
            out.quadsUnderModels = out.quadCount();
            modelsPlaced = true;
        }
        if (item.kind == CanvasItem::Kind::Sprite) {
            const Sprite& sprite = canvas.sprites[item.index];
            addPicture(
                sprite.model, pictureNamed(sprite.picture), sprite.colour, 1.0f, FillDirection::LeftToRight, out);
        } else if (item.kind == CanvasItem::Kind::FillImage) {
            const FillImage& image = canvas.fills[item.index];
            addPicture(image.model, pictureNamed(image.picture), image.colour, std::clamp(image.fill, 0.0f, 1.0f),
                image.direction, out);
        } else {
            addText(canvas.texts[item.index], out);
        }
    }
    // Every item sorts below the models, or there are none, so all quads belong underneath.
    if (!modelsPlaced) out.quadsUnderModels = out.quadCount();
}

void CanvasBatcher::addPicture(const glm::mat4& model, const Picture& picture, glm::vec4 colour, float fill,
    FillDirection direction, CanvasQuads& out) const
{
    if (colour.w <= 0.0f || fill <= 0.0f) return;
    // The model stretches a unit quad, so the lengths of its first two columns are the sprite's
    // width and height.
    const glm::vec2 size{glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1]))};
    // Borders keep the picture's proportions at the scale where it fits the sprite, so a corner
    // stays round and grows with the sprite's shorter side.
    const float fitScale = std::min(size.x / picture.size.x, size.y / picture.size.y);
    const AtlasRegion& region = picture.region;
    std::array<Span, 3> columns{};
    std::array<Span, 3> rows{};
    // The border's share of each side. A 64 x 64 picture with a border of 16 on a 40 x 10 sprite
    // has a fitScale of 10/64, which makes the border 2.5 units: 0.0625 of the width and 0.25 of
    // the height.
    const glm::vec2 edge = picture.border * fitScale / size;
    const int columnCount =
        nineSliceSpans(picture.border.x, edge.x, region.texelSize.x, region.uvMin.x, region.uvMax.x, columns);
    const int rowCount =
        nineSliceSpans(picture.border.y, edge.y, region.texelSize.y, region.uvMin.y, region.uvMax.y, rows);
    const bool horizontal = direction == FillDirection::LeftToRight || direction == FillDirection::RightToLeft;
    const bool fromLow = direction == FillDirection::LeftToRight || direction == FillDirection::BottomToTop;
    // A fill of 0.3 from left to right keeps what lies below -0.2; from right to left it keeps
    // what lies above 0.2.
    const float limit = fromLow ? -0.5f + fill : 0.5f - fill;
    const glm::u8vec4 bytes = toBytes(colour);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            Span x = columns[static_cast<std::size_t>(c)];
            Span y = rows[static_cast<std::size_t>(r)];
            // The slices are cut after they are laid out, so a partly filled bar is cropped rather
            // than squeezed. Slices wholly past the limit are skipped.
            if (fill < 1.0f && !clip(horizontal ? x : y, limit, fromLow)) continue;
            addQuad(model, x, y, bytes, bytes, glm::vec4(0.0f), out);
        }
    }
}

void CanvasBatcher::addText(const TextLabel& label, CanvasQuads& out)
{
    if (label.text.empty() || label.height <= 0.0f) return;
    const GlyphSet& glyphs = atlas_.glyphs();
    glyphQuads_.clear();
    layoutText(label.text, label.align, glyphs, glyphQuads_);
    // The outline's width counts in line heights; the font's scale turns it into a drop in field
    // value from the glyph's edge, stopping at 0.02 however wide the outline is.
    const float outlineEdge =
        std::max(GlyphSet::edgeValue - label.outlineWidth * glyphs.distancePerLineHeight(), 0.02f);
    const bool outlined = label.outlineWidth > 0.0f && label.outlineColour.w > 0.0f;
    const float silhouette = outlined ? outlineEdge : GlyphSet::edgeValue;
    // Text too long for its box is set smaller rather than spilling over the panel's edge.
    const float height = fittedHeight(label.text, label.height, label.box, glyphs);
    // Glyph quads are laid out for a line height of 1, so the scale goes in before the label's own
    // model.
    const glm::mat4 letters = glm::scale(label.model, glm::vec3(height, height, 1.0f));
    const auto emit = [&](const glm::mat4& model, glm::u8vec4 colour, glm::u8vec4 outline, glm::vec4 shading) {
        for (const GlyphQuad& quad : glyphQuads_) {
            addQuad(model, {quad.min.x, quad.max.x, quad.region->uvMin.x, quad.region->uvMax.x},
                {quad.min.y, quad.max.y, quad.region->uvMin.y, quad.region->uvMax.y}, colour, outline, shading, out);
        }
    };
    // The shadow's quads go first, so they lie beneath all of the label's letters. It takes the
    // silhouette as its edge, which lets it grow with the outline.
    if (label.shadowColour.w > 0.0f) {
        // The shift happens inside the scaled space, so the offset is in line heights too: 0.05 at
        // a height of 4 moves the shadow by 0.2.
        const glm::mat4 shifted = glm::translate(letters, glm::vec3(label.shadowOffset, 0.0f));
        emit(shifted, toBytes(label.shadowColour), glm::u8vec4(0), glm::vec4(1.0f, silhouette, silhouette, 2.5f));
    }
    // Letters with a transparent face are still drawn when they have an outline to show.
    if (label.colour.w <= 0.0f && !outlined) return;
    emit(letters, toBytes(label.colour), outlined ? toBytes(label.outlineColour) : glm::u8vec4(0),
        glm::vec4(1.0f, GlyphSet::edgeValue, silhouette, 1.0f));
}

}  // namespace escort::render

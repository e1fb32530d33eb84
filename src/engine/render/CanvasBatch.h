#pragma once
// Turns a canvas's sprites, fill images and labels into one list of textured quads in drawing
// order, all sampling the UI atlas, so the whole layer draws in one call (two when the
// canvas's 3D models sit between its items).

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiAtlas.h"

namespace escort::render {

struct UiVertex {
    glm::vec2 position;  // canvas units
    glm::vec2 uv;
    glm::u8vec4 colour;  // straight alpha
    glm::u8vec4 outline;  // letters only
    // x: 0 for a picture, 1 for a letter; y: the letter's edge in the distance field; z: where
    // its outline ends; w: how much softer than a pixel the edge is (drop shadows).
    glm::vec4 shading;
};

struct CanvasQuads {
    std::vector<UiVertex> vertices;  // four per quad: bottom-left, bottom-right, top-right, top-left
    std::size_t quadsUnderModels = 0;

    std::size_t quadCount() const { return vertices.size() / 4; }
    void clear()
    {
        vertices.clear();
        quadsUnderModels = 0;
    }
};

// One 2D item of a canvas, in the order the canvas draws them: by sorting order, then
// sprites, fill images and labels, then list order.
struct CanvasItem {
    enum class Kind : std::uint8_t { Sprite, FillImage, Label };
    int sortingOrder;
    Kind kind;
    std::size_t index;  // into the canvas's list of that kind
};
// Replaces `out` with the canvas's items in drawing order.
void itemsInDrawingOrder(const Canvas& canvas, std::vector<CanvasItem>& out);

class CanvasBatcher {
public:
    explicit CanvasBatcher(const UiAtlas& atlas) : atlas_(atlas) { }

    // Replaces `out` with the canvas's quads. Reuses its own scratch memory between calls.
    void build(const Canvas& canvas, CanvasQuads& out);

private:
    void addPicture(const glm::mat4& model, const Picture& picture, glm::vec4 colour, float fill,
        FillDirection direction, CanvasQuads& out) const;
    void addText(const TextLabel& label, CanvasQuads& out);

    const UiAtlas& atlas_;
    std::vector<CanvasItem> items_;
    std::vector<GlyphQuad> glyphQuads_;
};

}  // namespace escort::render

#pragma once
// Paints the UI's pictures from distance functions: every shape is a signed distance in
// pixels (negative inside), so edges come out antialiased at any size we choose to bake.

#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/render/RgbaImage.h"

namespace escort::render {

namespace shape {
// Coordinates are pixels with the origin at the picture's bottom-left corner, y up.
float circle(glm::vec2 p, glm::vec2 centre, float radius);
float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float cornerRadius);
float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
// Any simple polygon, corners in order. Shapes are asked for every pixel: keep corners worked
// out once outside them, or list them in place, which costs no allocation.
float polygon(glm::vec2 p, std::span<const glm::vec2> corners);
float polygon(glm::vec2 p, std::initializer_list<glm::vec2> corners);
float ring(float distance, float thickness);  // a band of the given width along an edge
inline float unite(float a, float b)
{
    return a < b ? a : b;
}
inline float subtract(float from, float cut)
{
    return from > -cut ? from : -cut;
}
inline float intersect(float a, float b)
{
    return a > b ? a : b;
}
std::vector<glm::vec2> star(glm::vec2 centre, float outerRadius, float innerRadius, int points);
}  // namespace shape

class PicturePainter {
public:
    using Distance = std::function<float(glm::vec2)>;

    PicturePainter(int width, int height);

    // Lays colour (straight alpha) over what is there, wherever the shape is.
    void fill(const Distance& shape, glm::vec4 colour);
    // The same, with the edge blurred over `softness` pixels (shadows, glows).
    void fillSoft(const Distance& shape, glm::vec4 colour, float softness);
    // Colour that varies over the picture, through a function of the pixel.
    void fillShaded(const Distance& shape, const std::function<glm::vec4(glm::vec2)>& colour);

    int width() const { return width_; }
    int height() const { return height_; }
    // Premultiplied alpha, ready for the atlas.
    RgbaImage finish() const;

private:
    void blend(int x, int y, glm::vec4 colour, float coverage);

    int width_;
    int height_;
    std::vector<glm::vec4> premultiplied_;  // bottom row first
};

}  // namespace escort::render

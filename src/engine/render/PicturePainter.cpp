/*
 * Paints shapes given as signed distances in pixels, negative inside, onto a floating-point canvas
 * whose y grows upwards. The fills sample the distance at pixel centres, turn it into a coverage
 * from 0 to 1 and pass that to blend(), which lays the colour over what is already there, so the
 * order of fills matters. finish() converts the canvas to bytes without changing it, so painting
 * can go on afterwards.
 */
#include "engine/render/PicturePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace escort::render {

namespace shape {

float circle(glm::vec2 p, glm::vec2 centre, float radius)
{
    return glm::length(p - centre) - radius;
}

float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float cornerRadius)
{
    // q is measured from the box shrunk by the corner radius. With halfSize (10, 6) and radius 2,
    // a point 12 to the right of the centre has q = (4, -4), giving 4 + 0 - 2 = 2 outside.
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(cornerRadius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius)
{
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    // The nearest point on the segment, as a fraction from a to b. The floor on the divisor lets a
    // equal b, which gives a circle.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

float polygon(glm::vec2 p, std::initializer_list<glm::vec2> corners)
{
    return polygon(p, std::span<const glm::vec2>(corners.begin(), corners.size()));
}

// Needs at least one corner, as the first is read straight away. The outline closes itself, since
// j starts at the last corner.
float polygon(glm::vec2 p, std::span<const glm::vec2> corners)
{
    // Distance to the nearest edge, signed by the crossing count (even-odd inside test).
    float nearest = glm::dot(p - corners[0], p - corners[0]);
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i, ++i) {
        const glm::vec2 e = corners[j] - corners[i];
        const glm::vec2 w = p - corners[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::dot(b, b));
        const bool up = p.y >= corners[i].y;
        const bool down = p.y < corners[j].y;
        const bool left = e.x * w.y > e.y * w.x;
        // Pairing >= with < gives a corner's height to one side only, so a ray passing exactly
        // through a corner is not counted twice.
        if ((up && down && left) || (!up && !down && !left)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(nearest);
}

float ring(float distance, float thickness)
{
    // A thickness of 4 covers distances from -2 to 2, half on each side of the original edge.
    return std::abs(distance) - thickness * 0.5f;
}

std::vector<glm::vec2> star(glm::vec2 centre, float outerRadius, float innerRadius, int points)
{
    std::vector<glm::vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Starts a quarter turn round, so the first outer corner is straight above the centre;
        // five points step by 36 degrees, outer and inner in turn.
        const float angle = 1.5707963f + 3.14159265f * static_cast<float>(i) / points;
        const float radius = i % 2 == 0 ? outerRadius : innerRadius;
        corners.push_back(centre + radius * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return corners;
}

}  // namespace shape

PicturePainter::PicturePainter(int width, int height)
    : width_(width), height_(height), premultiplied_(static_cast<std::size_t>(width) * height, glm::vec4(0.0f))
{
}

void PicturePainter::blend(int x, int y, glm::vec4 colour, float coverage)
{
    if (coverage <= 0.0f) return;
    const float alpha = colour.w * coverage;
    glm::vec4& pixel = premultiplied_[static_cast<std::size_t>(y) * width_ + x];
    // The colour comes in with straight alpha and is premultiplied here. White at half coverage
    // over opaque black gives 0.5 grey with alpha 0.5 + 1 * 0.5 = 1.
    pixel = glm::vec4(glm::vec3(colour) * alpha, alpha) + pixel * (1.0f - alpha);
}

void PicturePainter::fill(const Distance& shape, glm::vec4 colour)
{
    fillShaded(shape, [colour](glm::vec2) { return colour; });
}

void PicturePainter::fillSoft(const Distance& shape, glm::vec4 colour, float softness)
{
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float d = shape({x + 0.5f, y + 0.5f});
            // The ramp is centred on the edge: at softness 8 it runs from 1 at d = -4 through 0.5
            // at the edge to 0 at d = 4. The floor of 1 also keeps a zero softness from dividing
            // by zero.
            const float t = std::clamp(0.5f - d / std::max(softness, 1.0f), 0.0f, 1.0f);
            blend(x, y, colour, t * t * (3.0f - 2.0f * t));
        }
    }
}

void PicturePainter::fillShaded(const Distance& shape, const std::function<glm::vec4(glm::vec2)>& colour)
{
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            // One pixel of ramp across the edge: the coverage of a pixel by a straight edge.
            const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage > 0.0f) blend(x, y, colour(p), coverage);
        }
    }
}

RgbaImage PicturePainter::finish() const
{
    RgbaImage image(width_, height_);
    for (int y = 0; y < height_; ++y) {
        // Canvas row 0 is the bottom one and goes last, because images store the top row first.
        std::uint8_t* row = &image.pixels[static_cast<std::size_t>(height_ - 1 - y) * width_ * 4];
        for (int x = 0; x < width_; ++x) {
            const glm::vec4 c = glm::clamp(premultiplied_[static_cast<std::size_t>(y) * width_ + x], 0.0f, 1.0f);
            for (int channel = 0; channel < 4; ++channel)
                row[x * 4 + channel] = static_cast<std::uint8_t>(std::round(c[channel] * 255.0f));
        }
    }
    return image;
}

}  // namespace escort::render

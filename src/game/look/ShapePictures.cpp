#include <cmath>
#include <glm/gtc/constants.hpp>

#include "look/Pictures.h"

namespace escort::look {
namespace {

PictureArt circle()
{
    PicturePainter painter(128, 128);
    painter.fill([](vec2 p) { return shape::circle(p, {64, 64}, 62); }, grey(1.0f));
    return {"circle", painter.finish()};
}

PictureArt ring()
{
    PicturePainter painter(128, 128);
    painter.fill([](vec2 p) { return shape::ring(shape::circle(p, {64, 64}, 55), 14); }, grey(1.0f));
    return {"ring", painter.finish()};
}

PictureArt star()
{
    PicturePainter painter(128, 128);
    // Pulling the outline in and growing it back rounds the tips a little.
    const std::vector<vec2> corners = shape::star({64, 60}, 56, 25, 5);
    painter.fill([&](vec2 p) { return shape::polygon(p, corners) - 5.0f; }, grey(1.0f));
    return {"star", painter.finish()};
}

// A sun-burst of soft wedges fading outwards, to turn slowly behind a victory banner.
PictureArt rays()
{
    PicturePainter painter(256, 256);
    constexpr int wedges = 14;
    painter.fillShaded(
        [](vec2 p) {
            return shape::circle(p, {128, 128}, 127);
        },
        [](vec2 p) {
            const vec2 d = p - vec2(128.0f);
            const float radius = glm::length(d) / 127.0f;
            const float angle = std::atan2(d.y, d.x) * wedges / glm::two_pi<float>();
            const float across = std::abs(angle - std::round(angle));  // 0..0.5
            // Wedges narrow towards the centre in angle but stay a few pixels wide.
            const float halfWidth = 0.24f;
            const float edge = 1.5f / std::max(glm::length(d), 1.0f) * wedges / 6.28f;
            const float inWedge = glm::clamp((halfWidth - across) / std::max(edge, 1e-3f) + 0.5f, 0.0f, 1.0f);
            const float fade = glm::smoothstep(1.0f, 0.15f, radius);
            return grey(1.0f, inWedge * fade);
        });
    return {"rays", painter.finish()};
}

// A soft round light, for glows behind rewards and a halo under buttons.
PictureArt glow()
{
    PicturePainter painter(128, 128);
    painter.fillShaded(
        [](vec2 p) {
            return shape::circle(p, {64, 64}, 63);
        },
        [](vec2 p) {
            const float r = glm::length(p - vec2(64.0f)) / 63.0f;
            const float a = (1.0f - r) * (1.0f - r);
            return grey(1.0f, a);
        });
    return {"glow", painter.finish()};
}

// A gold coin seen face on: a dark rim, a raised face, a star struck in the middle and a glint.
PictureArt coin()
{
    PicturePainter painter(128, 128);
    const vec4 rim{0.78f, 0.45f, 0.04f, 1.0f};
    const vec4 face{1.0f, 0.78f, 0.16f, 1.0f};
    const vec4 deep{0.90f, 0.60f, 0.08f, 1.0f};
    const vec4 shine{1.0f, 0.93f, 0.55f, 1.0f};
    painter.fill([](vec2 p) { return shape::circle(p, {64, 64}, 62); }, rim);
    painter.fill([](vec2 p) { return shape::circle(p, {64, 67}, 56); }, face);
    painter.fill([](vec2 p) { return shape::ring(shape::circle(p, {64, 67}, 44), 5); }, deep);
    const std::vector<vec2> struck = shape::star({64, 65}, 30, 13, 5);
    const std::vector<vec2> raised = shape::star({64, 67}, 28, 12, 5);
    painter.fill([&](vec2 p) { return shape::polygon(p, struck) - 2.0f; }, deep);
    painter.fill([&](vec2 p) { return shape::polygon(p, raised) - 2.0f; }, shine);
    painter.fill([](vec2 p) { return shape::capsule(p, {34, 86}, {46, 102}, 5); }, vec4(1.0f, 1.0f, 1.0f, 0.7f));
    return {"coin", painter.finish()};
}

}  // namespace

std::vector<PictureArt> paintShapePictures()
{
    std::vector<PictureArt> pictures;
    pictures.push_back(circle());
    pictures.push_back(ring());
    pictures.push_back(star());
    pictures.push_back(rays());
    pictures.push_back(glow());
    pictures.push_back(coin());
    return pictures;
}

}  // namespace escort::look

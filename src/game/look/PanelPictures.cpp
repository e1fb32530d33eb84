#include "look/Pictures.h"

namespace escort::look {
namespace {

// A card standing on a darker lip, like a toy tile seen from the front.
PictureArt panel()
{
    PicturePainter painter(128, 128);
    const float radius = 26.0f;
    painter.fill([&](vec2 p) { return shape::roundedBox(p, {64, 62}, {62, 60}, radius); }, grey(0.78f));
    painter.fill([&](vec2 p) { return shape::roundedBox(p, {64, 66}, {62, 60}, radius); }, grey(1.0f));
    return {"panel", painter.finish(), vec2(36.0f)};
}

// A chunky pressable button: a dark base, a face on top, a soft gloss near the top edge.
PictureArt button()
{
    PicturePainter painter(128, 128);
    const float radius = 30.0f;
    painter.fill([&](vec2 p) { return shape::roundedBox(p, {64, 61}, {62, 59}, radius); }, grey(0.62f));
    painter.fillShaded(
        [&](vec2 p) {
            return shape::roundedBox(p, {64, 70}, {62, 56}, radius);
        },
        [](vec2 p) { return grey(0.90f + 0.10f * glm::smoothstep(40.0f, 110.0f, p.y)); });
    painter.fill([&](vec2 p) { return shape::roundedBox(p, {64, 104}, {46, 9}, 9.0f); }, grey(1.0f, 0.35f));
    return {"button", painter.finish(), vec2(42.0f)};
}

// Bars are pills: the border is half their height, so the ends stay round at any length.
PictureArt barBack()
{
    PicturePainter painter(128, 40);
    painter.fill([](vec2 p) { return shape::roundedBox(p, {64, 20}, {63, 19}, 19.0f); }, grey(1.0f));
    // A shadow along the inside of the top edge makes the track read as sunk in.
    painter.fill(
        [](vec2 p) {
            return shape::subtract(
                shape::roundedBox(p, {64, 20}, {63, 19}, 19.0f), shape::roundedBox(p, {64, 17}, {61, 17}, 17.0f));
        },
        grey(0.55f));
    return {"bar_back", painter.finish(), vec2(20.0f)};
}

PictureArt barFill()
{
    PicturePainter painter(128, 40);
    painter.fillShaded(
        [](vec2 p) {
            return shape::roundedBox(p, {64, 20}, {63, 19}, 19.0f);
        },
        [](vec2 p) { return grey(p.y < 12.0f ? 0.80f : 0.94f); });
    painter.fill([](vec2 p) { return shape::roundedBox(p, {64, 28}, {52, 4}, 4.0f); }, grey(1.0f, 0.8f));
    return {"bar_fill", painter.finish(), vec2(20.0f)};
}

// A ribbon: a front band with folded tails tucked behind at both ends.
PictureArt banner()
{
    PicturePainter painter(256, 96);
    const auto tail = [](vec2 p, bool left) {
        const float x0 = left ? 2.0f : 254.0f;
        const float x1 = left ? 62.0f : 194.0f;
        const float notch = left ? 20.0f : 236.0f;
        return shape::polygon(p, {{x0, 12}, {x1, 12}, {x1, 62}, {x0, 62}, {notch, 37}});
    };
    for (const bool left : {true, false}) {
        painter.fill([&](vec2 p) { return tail(p, left); }, grey(0.66f));
        // The fold where the tail turns under the band.
        const float inner = left ? 46.0f : 210.0f;
        const float edge = left ? 62.0f : 194.0f;
        painter.fill([&](vec2 p) { return shape::polygon(p, {{inner, 24}, {edge, 12}, {edge, 24}}); }, grey(0.42f));
    }
    painter.fillShaded(
        [](vec2 p) {
            return shape::roundedBox(p, {128, 58}, {82, 34}, 6.0f);
        },
        [](vec2 p) { return grey(p.y < 34.0f ? 0.86f : 1.0f); });
    return {"banner", painter.finish(), vec2(64.0f, 0.0f)};
}

}  // namespace

std::vector<PictureArt> paintPanelPictures()
{
    std::vector<PictureArt> pictures;
    pictures.push_back(panel());
    pictures.push_back(button());
    pictures.push_back(barBack());
    pictures.push_back(barFill());
    pictures.push_back(banner());
    return pictures;
}

}  // namespace escort::look

/*
 * Paints the icons, the pointing hand and two faces on 128 by 128 canvases and returns them as a
 * list. Each shape is a function from a point to a signed distance, negative inside, so shapes are
 * joined, cut and grown by arithmetic before a painter fills them; y points up. Plain icons are a
 * single white fill, while the hand and the faces stack several fills, where a later one covers an
 * earlier, so their order matters.
 */
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "look/Pictures.h"

namespace escort::look {
namespace {

const vec4 white{1.0f};
const vec4 ink{0.16f, 0.15f, 0.24f, 1.0f};

PictureArt paint(std::string name, const PicturePainter::Distance& shape)
{
    PicturePainter painter(128, 128);
    painter.fill(shape, white);
    return {std::move(name), painter.finish()};
}

float speaker(vec2 p, float shiftX)
{
    // Moving the point one way moves the drawing the other: a shiftX of -4 puts the box's centre
    // at x = 32 instead of 36.
    const vec2 q = p - vec2(shiftX, 0.0f);
    const float body = shape::roundedBox(q, {36, 64}, {12, 15}, 3.0f);
    // Taking 2 off the distance grows the cone by 2 and rounds its corners.
    const float cone = shape::polygon(q, {{44, 49}, {70, 26}, {70, 102}, {44, 79}}) - 2.0f;
    return shape::unite(body, cone);
}

// Part of a ring around `centre`, kept to the side that opens to the right.
float soundWave(vec2 p, vec2 centre, float radius)
{
    const float band = shape::ring(shape::circle(p, centre, radius), 9.0f);
    // Half the wedge's height at 90 from its tip: tan 48° times 90 is about 100, so the arc spans
    // 48 degrees either side of the axis. The 90 has to stay beyond the arc's radius, or the wedge
    // would cut the arc off.
    const float spread = std::tan(glm::radians(48.0f)) * 90.0f;
    const float wedge = shape::polygon(p, {centre, centre + vec2(90.0f, -spread), centre + vec2(90.0f, spread)});
    return shape::intersect(band, wedge);
}

float phone(vec2 p)
{
    const float outline = shape::ring(shape::roundedBox(p, {64, 64}, {21, 37}, 9.0f), 8.0f);
    const float button = shape::circle(p, {64, 38}, 4.0f);
    return shape::unite(outline, button);
}

float shakeMarks(vec2 p)
{
    float d = 1e9f;
    for (const float side : {-1.0f, 1.0f}) {
        d = shape::unite(d, shape::capsule(p, {64 + side * 36, 50}, {64 + side * 36, 78}, 4.0f));
        d = shape::unite(d, shape::capsule(p, {64 + side * 50, 56}, {64 + side * 50, 72}, 4.0f));
    }
    return d;
}

float slash(vec2 p, float radius)
{
    return shape::capsule(p, {26, 22}, {102, 106}, radius);
}

float gear(vec2 p)
{
    float d = shape::circle(p, {64, 64}, 38);
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / teeth;
        const vec2 axis{std::cos(angle), std::sin(angle)};
        const vec2 q = p - vec2(64.0f);
        // The point in the tooth's own frame, x outward and y across. For i = 2 the axis points
        // up, so (64, 110) becomes about (46, 0), the tooth's middle. The tooth runs from 34 to 58
        // and so overlaps the disc of radius 38.
        const vec2 local{glm::dot(q, axis), glm::dot(q, vec2(-axis.y, axis.x))};
        d = shape::unite(d, shape::roundedBox(local, {46, 0}, {12, 11}, 4.0f));
    }
    return shape::subtract(d, shape::circle(p, {64, 64}, 17));
}

float skull(vec2 p)
{
    float d = shape::unite(shape::circle(p, {64, 74}, 42), shape::roundedBox(p, {64, 34}, {25, 20}, 8.0f));
    // The holes are cut after head and jaw are joined: the nose reaches into both, and a cut in
    // one alone would be filled by the other.
    d = shape::subtract(d, shape::circle(p, {47, 70}, 12.5f));
    d = shape::subtract(d, shape::circle(p, {81, 70}, 12.5f));
    d = shape::subtract(d, shape::polygon(p, {{64, 58}, {57, 45}, {71, 45}}));
    for (const float x : {54.0f, 64.0f, 74.0f}) {
        d = shape::subtract(d, shape::roundedBox(p, {x, 22}, {2.0f, 9.0f}, 1.0f));
    }
    return d;
}

float cross(vec2 p)
{
    return shape::unite(shape::capsule(p, {30, 30}, {98, 98}, 13.0f), shape::capsule(p, {30, 98}, {98, 30}, 13.0f));
}

// A cartoon glove pointing up with its index finger: the tap hint on the start screen.
PictureArt hand()
{
    PicturePainter painter(128, 128);
    const auto finger = [](vec2 p) { return shape::capsule(p, {50, 72}, {50, 110}, 11.0f); };
    const auto knuckles = [](vec2 p) {
        float d = shape::circle(p, {71, 70}, 10.5f);
        d = shape::unite(d, shape::circle(p, {88, 64}, 10.0f));
        return shape::unite(d, shape::circle(p, {97, 48}, 9.5f));
    };
    const auto palm = [](vec2 p) { return shape::roundedBox(p, {68, 44}, {29, 26}, 15.0f); };
    const auto thumb = [](vec2 p) { return shape::capsule(p, {44, 44}, {27, 62}, 10.0f); };
    const auto cuff = [](vec2 p) { return shape::roundedBox(p, {70, 14}, {24, 9}, 4.0f); };
    const auto whole = [&](vec2 p) {
        float d = shape::unite(finger(p), knuckles(p));
        d = shape::unite(d, palm(p));
        d = shape::unite(d, thumb(p));
        return shape::unite(d, cuff(p));
    };
    // The whole shape grown by 5 goes down first, so the white on top leaves an ink border 5 wide.
    // The fingertip then ends at 110 + 11 + 5 = 126, just inside the canvas.
    painter.fill([&](vec2 p) { return whole(p) - 5.0f; }, ink);
    painter.fill(whole, white);
    // Creases between the curled fingers and round the thumb keep the shape readable when small.
    painter.fill(
        [&](vec2 p) {
            // Adding 2 shrinks the palm, so only the stretch of the knuckles' outline well inside
            // it is drawn.
            float d = shape::intersect(shape::ring(knuckles(p), 3.5f), palm(p) + 2.0f);
            d = shape::unite(d, shape::intersect(shape::ring(thumb(p), 3.5f), palm(p) + 1.0f));
            return shape::unite(d, shape::ring(cuff(p), 3.5f));
        },
        ink);
    painter.fill([](vec2 p) { return shape::roundedBox(p, {70, 14}, {22, 7}, 3.0f); }, vec4(0.55f, 0.80f, 1.0f, 1.0f));
    return {"hand", painter.finish()};
}

// The mob's signs: faces that carry their own colours, so a sprite shows them untinted.
void paintFace(PicturePainter& painter, vec4 top, vec4 bottom)
{
    // A disc of 60 under one of 55 leaves a rim 5 wide. It covers the whole face, so the features
    // have to be painted after this call.
    painter.fill([](vec2 p) { return shape::circle(p, {64, 64}, 60); }, ink);
    painter.fillShaded(
        [](vec2 p) {
            return shape::circle(p, {64, 64}, 55);
        },
        [=](vec2 p) { return glm::mix(bottom, top, p.y / 128.0f); });
    // A soft shine on the forehead keeps the face round.
    painter.fillSoft([](vec2 p) { return shape::circle(p, {48, 98}, 10); }, vec4(1.0f, 1.0f, 1.0f, 0.45f), 6.0f);
}

PictureArt angryFace()
{
    PicturePainter painter(128, 128);
    paintFace(painter, {1.0f, 0.55f, 0.30f, 1.0f}, {0.86f, 0.20f, 0.14f, 1.0f});
    painter.fill(
        [](vec2 p) {
            // The brows drop from 88 at the outer ends to 76 near the nose, which makes the scowl;
            // the crying face slopes them the other way.
            float d = shape::capsule(p, {32, 88}, {56, 76}, 6.0f);
            d = shape::unite(d, shape::capsule(p, {72, 76}, {96, 88}, 6.0f));
            d = shape::unite(d, shape::circle(p, {47, 64}, 8.5f));
            d = shape::unite(d, shape::circle(p, {81, 64}, 8.5f));
            // A frown: the top of a ring low on the face.
            return shape::unite(d, shape::intersect(shape::ring(shape::circle(p, {64, 22}, 20), 5.5f), 30.0f - p.y));
        },
        ink);
    return {"face_angry", painter.finish()};
}

PictureArt cryingFace()
{
    PicturePainter painter(128, 128);
    paintFace(painter, {1.0f, 0.88f, 0.38f, 1.0f}, {0.96f, 0.66f, 0.18f, 1.0f});
    painter.fill(
        [](vec2 p) {
            float d = shape::capsule(p, {34, 84}, {54, 92}, 5.0f);
            d = shape::unite(d, shape::capsule(p, {74, 92}, {94, 84}, 5.0f));
            // Eyes squeezed shut, and a wailing mouth.
            for (const float x : {46.0f, 82.0f}) {
                // 66 - p.y is negative above y = 66, the ring's centre, so the intersection keeps
                // its upper half, an arch.
                d = shape::unite(d, shape::intersect(shape::ring(shape::circle(p, {x, 66}, 10), 4.0f), 66.0f - p.y));
            }
            return shape::unite(d, shape::roundedBox(p, {64, 32}, {15, 11}, 9.0f));
        },
        ink);
    painter.fill(
        [](vec2 p) {
            // The tears lean outward, from x = 42 to 38 and from 86 to 90, which keeps them clear
            // of the mouth between 49 and 79.
            return shape::unite(
                shape::capsule(p, {42, 60}, {38, 16}, 7.0f), shape::capsule(p, {86, 60}, {90, 16}, 7.0f));
        },
        vec4(0.45f, 0.75f, 1.0f, 1.0f));
    return {"face_crying", painter.finish()};
}

}  // namespace

std::vector<PictureArt> paintIconPictures()
{
    std::vector<PictureArt> pictures;
    pictures.push_back(paint("icon_sound_on", [](vec2 p) {
        return shape::unite(speaker(p, 0.0f), shape::unite(soundWave(p, {68, 64}, 20), soundWave(p, {68, 64}, 37)));
    }));
    pictures.push_back(paint("icon_sound_off", [](vec2 p) {
        // The cross begins at x = 79; with the speaker moved 4 to the left, its cone ends at 68
        // and a gap stays between them.
        const float x =
            shape::unite(shape::capsule(p, {84, 50}, {108, 78}, 5.0f), shape::capsule(p, {84, 78}, {108, 50}, 5.0f));
        return shape::unite(speaker(p, -4.0f), x);
    }));
    pictures.push_back(paint("icon_vibro_on", [](vec2 p) { return shape::unite(phone(p), shakeMarks(p)); }));
    // The wide slash is cut out of the phone before the narrow one is added, which leaves a clear
    // gap of 11 - 5 = 6 on each side of the stroke.
    pictures.push_back(paint("icon_vibro_off",
        [](vec2 p) { return shape::unite(shape::subtract(phone(p), slash(p, 11.0f)), slash(p, 5.0f)); }));
    pictures.push_back(paint("icon_gear", gear));
    pictures.push_back(paint("skull", skull));
    pictures.push_back(paint("cross", cross));
    pictures.push_back(hand());
    pictures.push_back(angryFace());
    pictures.push_back(cryingFace());
    return pictures;
}

}  // namespace escort::look

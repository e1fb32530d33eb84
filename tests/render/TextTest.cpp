// Labels: they show up where they are put, in their colour, at any size; empty ones draw
// nothing; alignment and measuring agree with the pixels.

#include <algorithm>

#include "RenderHarness.h"
#include "engine/render/CameraMath.h"
#include "engine/render/TextLayout.h"

namespace escort::render::testing {
namespace {

using Text = RenderTest;

// Draws labels on a canvas over a blue background and judges them by the pixels that come back.
// label and frameWith build a frame with one canvas holding one label, the fixture's draw renders
// it, and countNear or inkSpan then looks for a colour within a canvas area. White text on blue
// keeps ink, outline and background apart.
const glm::vec4 white{1, 1, 1, 1};
const glm::vec4 blue{0, 0, 1, 1};

TextLabel label(std::string text, float height, TextAlign align = TextAlign::Centre, glm::vec2 at = {0, 0})
{
    TextLabel l;
    l.text = std::move(text);
    l.height = height;
    l.align = align;
    l.colour = white;
    // The position goes in through the model matrix: it moves the anchor, and the alignment then
    // places the text around that.
    l.model = glm::translate(glm::mat4(1.0f), glm::vec3(at, 0));
    return l;
}

DrawList frameWith(const TextLabel& l)
{
    DrawList frame = emptyFrame();
    frame.canvases.resize(1);
    frame.canvases[0].texts.push_back(l);
    return frame;
}

// Canvas x range covered by pixels of the colour in a band of rows, as (first, last).
std::pair<float, float> inkSpan(const RgbaImage& image, float bandLow, float bandHigh, glm::vec4 colour)
{
    // Pixels per canvas unit, taken from the height alone and used for x as well.
    const float scale = static_cast<float>(image.height) / canvasHeight;
    int first = image.width;
    int last = -1;
    // Canvas y points up and image rows count down, so bandHigh gives the first row and bandLow
    // the last.
    for (int y = static_cast<int>(0.5f * image.height - bandHigh * scale);
         y <= static_cast<int>(0.5f * image.height - bandLow * scale); ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The wide tolerance lets edge pixels count when they are mostly ink.
            if (near(pixel(image, x, y), colour, 0.35f)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    const auto toCanvas = [&](int x) { return (static_cast<float>(x) - 0.5f * image.width) / scale; };
    // Adding 1 gives the right edge of the last inked pixel. With no ink at all the pair comes out
    // reversed, the first value positive and the second negative.
    return {toCanvas(first), toCanvas(last + 1)};
}

TEST_F(Text, LabelAreaHoldsTheTextColourAtSmallAndLargeSizes)
{
    for (const float height : {4.0f, 30.0f}) {
        const RgbaImage image = draw(frameWith(label("88", height)));
        // At height 4 the area is 6.4 by 4 units and must hold more than 8 inked pixels; at height
        // 30 it is 48 by 30 and must hold more than 450.
        const glm::vec2 half{height * 0.8f, height * 0.5f};
        const int inked = countNear(image, -half, half, white, 0.05f);
        EXPECT_GT(inked, static_cast<int>(height * height * 0.5f)) << "height " << height;
        // Nothing spills far outside the label's own box.
        EXPECT_EQ(countNear(image, {-28, 2 * half.y}, {28, 50}, white, 0.5f), 0) << "height " << height;
    }
}

TEST_F(Text, EmptyLabelDrawsNothing)
{
    const RgbaImage image = draw(frameWith(label("", 20.0f)));
    EXPECT_EQ(stats().quads, 0);
    // The area covers the whole image, so every pixel must still be background.
    EXPECT_EQ(countNear(image, {-30, -55}, {30, 55}, blue, 0.01f), image.width * image.height);
}

TEST_F(Text, AlignmentPlacesTheTextAgainstTheAnchor)
{
    const float height = 10.0f;
    // measureText answers in line heights, so it is multiplied by the height to compare with
    // canvas positions.
    const float width = measureText("8080", renderer().glyphs()) * height;
    struct Case {
        TextAlign align;
        float expectedLeft;
    };
    for (const Case c :
        {Case{TextAlign::Left, 0.0f}, Case{TextAlign::Centre, -0.5f * width}, Case{TextAlign::Right, -width}}) {
        const RgbaImage image = draw(frameWith(label("8080", height, c.align)));
        const auto [left, right] = inkSpan(image, -0.4f * height, 0.4f * height, white);
        // Letters sit inside their advance by a little side bearing.
        EXPECT_NEAR(left, c.expectedLeft, 0.12f * height) << "align " << int(c.align);
        EXPECT_NEAR(right, c.expectedLeft + width, 0.12f * height) << "align " << int(c.align);
    }
}

TEST_F(Text, OutlineRingsTheLettersInItsColour)
{
    TextLabel outlined = label("0", 30.0f);
    outlined.outlineColour = {0, 0, 0, 1};
    outlined.outlineWidth = 0.08f;
    const RgbaImage plain = draw(frameWith(label("0", 30.0f)));
    const RgbaImage ringed = draw(frameWith(outlined));
    const glm::vec4 black{0, 0, 0, 1};
    EXPECT_EQ(countNear(plain, {-15, -15}, {15, 15}, black, 0.1f), 0);
    EXPECT_GT(countNear(ringed, {-15, -15}, {15, 15}, black, 0.1f), 200);
    // The outline grows outwards: the letter's own colour covers about the same area.
    const int plainInk = countNear(plain, {-15, -15}, {15, 15}, white, 0.1f);
    const int ringedInk = countNear(ringed, {-15, -15}, {15, 15}, white, 0.1f);
    EXPECT_NEAR(ringedInk, plainInk, plainInk / 10);
}

TEST_F(Text, TransparentLabelDrawsNoInk)
{
    TextLabel invisible = label("42", 20.0f);
    invisible.colour.w = 0.0f;
    const RgbaImage image = draw(frameWith(invisible));
    // Unlike the empty label, this one is held only to leaving no visible trace; its quads are not
    // counted.
    EXPECT_EQ(countNear(image, {-30, -55}, {30, 55}, blue, 0.01f), image.width * image.height);
}

}  // namespace
}  // namespace escort::render::testing

// Canvas layers as a player sees them: ordering, fills, blending and stretched pictures.

#include <array>

#include "RenderHarness.h"

namespace escort::render::testing {
namespace {

using CanvasPixels = RenderTest;

const glm::vec4 red{1, 0, 0, 1};
const glm::vec4 green{0, 1, 0, 1};
const glm::vec4 blue{0, 0, 1, 1};  // the clear colour

// With the "white" picture the sprite's colour comes out unchanged, so pixels can be compared with
// the constants above.
Sprite plain(glm::vec2 centre, glm::vec2 size, glm::vec4 colour, int order)
{
    return {canvasRect(centre, size), "white", colour, order};
}

// The top sprite covers x from -7 to 3 and the bottom one from -3 to 7. They overlap around 0,
// while -5 and 5 each lie in one of them alone. Both list orders must give the same image.
TEST_F(CanvasPixels, HigherSortingOrderDrawsOnTopWhateverTheListOrder)
{
    for (const bool higherFirst : {true, false}) {
        DrawList frame = emptyFrame();
        frame.canvases.resize(1);
        const Sprite top = plain({-2, 0}, {10, 10}, red, 2);
        const Sprite bottom = plain({2, 0}, {10, 10}, green, 1);
        frame.canvases[0].sprites = higherFirst ? std::vector{top, bottom} : std::vector{bottom, top};
        const RgbaImage image = draw(frame);
        EXPECT_TRUE(near(canvasPixel(image, {0, 0}), red)) << "higher listed first: " << higherFirst;
        EXPECT_TRUE(near(canvasPixel(image, {-5, 0}), red));
        EXPECT_TRUE(near(canvasPixel(image, {5, 0}), green));
    }
}

TEST_F(CanvasPixels, EqualSortingOrderDrawsInListOrderAndTextsOverSprites)
{
    DrawList frame = emptyFrame();
    frame.canvases.resize(1);
    Canvas& canvas = frame.canvases[0];
    // The green square reaches 15 units from the centre and the red one 5, so (10, 10) can only be
    // green, and (3.5, 3.5) is red beside the letter's stroke.
    canvas.sprites = {plain({0, 0}, {30, 30}, green, 0), plain({0, 0}, {10, 10}, red, 0)};
    TextLabel label;
    label.text = "I";
    label.height = 20.0f;
    label.colour = {1, 1, 1, 1};
    canvas.texts.push_back(label);  // listed before nothing, but texts go over sprites of equal order
    const RgbaImage image = draw(frame);
    EXPECT_TRUE(near(canvasPixel(image, {0, 0}), {1, 1, 1, 1}));
    EXPECT_TRUE(near(canvasPixel(image, {3.5f, 3.5f}), red));
    EXPECT_TRUE(near(canvasPixel(image, {10, 10}), green));
}

// The sprites' own orders pull the other way, -100 on the upper canvas and 100 on the lower.
// Sorting all sprites together would put green on top; the canvas order has to count first.
TEST_F(CanvasPixels, CanvasesDrawBySortingOrder)
{
    DrawList frame = emptyFrame();
    frame.canvases.resize(2);
    frame.canvases[0].sortingOrder = 5;
    frame.canvases[0].sprites = {plain({0, 0}, {10, 10}, red, -100)};
    frame.canvases[1].sortingOrder = 1;
    frame.canvases[1].sprites = {plain({0, 0}, {10, 10}, green, 100)};
    const RgbaImage image = draw(frame);
    EXPECT_TRUE(near(canvasPixel(image, {0, 0}), red));
}

// One way of filling the square. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits or underscores.
struct FillCase {
    const char* name;
    float fill;
    FillDirection direction;
    // Which of four strips across the image (left to right, or bottom to top) are coloured.
    std::array<bool, 4> coloured;
};

// RenderTest is already a test fixture, so only the parameter interface is added to it.
class CanvasFill : public RenderTest, public ::testing::WithParamInterface<FillCase> { };

TEST_P(CanvasFill, ColoursOnlyTheFilledPart)
{
    const FillCase& c = GetParam();
    DrawList frame = emptyFrame();
    frame.canvases.resize(1);
    // The square runs from -20 to 20 both ways, so each of the four strips is 10 units wide.
    frame.canvases[0].fills.push_back({canvasRect({0, 0}, {40, 40}), "white", red, c.fill, c.direction});
    const RgbaImage image = draw(frame);
    const bool horizontal = c.direction == FillDirection::LeftToRight || c.direction == FillDirection::RightToLeft;
    for (int strip = 0; strip < 4; ++strip) {
        // This gives -15, -5, 5 and 15. Cuts at whole quarters fall at -10, 0 and 10, five units
        // from the nearest sample, so a soft edge at the cut cannot change the result.
        const float along = -15.0f + 10.0f * static_cast<float>(strip);  // strip centres
        const glm::vec2 at = horizontal ? glm::vec2(along, 5.0f) : glm::vec2(5.0f, along);
        // The part not filled must show the clear colour, not a dimmed bar.
        EXPECT_TRUE(near(canvasPixel(image, at), c.coloured[strip] ? red : blue))
            << "strip " << strip << ": " << ::testing::PrintToString(canvasPixel(image, at));
    }
}

// A quarter from the right fills x from 10 to 20, which is strip 3 alone. Strips count from the
// bottom, so half from the top colours strips 2 and 3. Fills outside 0 to 1 act as the nearer end:
// 1.7 as full, -0.3 as empty.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasFill,
    ::testing::Values(FillCase{"HalfFromTheLeft", 0.5f, FillDirection::LeftToRight, {true, true, false, false}},
        FillCase{"QuarterFromTheRight", 0.25f, FillDirection::RightToLeft, {false, false, false, true}},
        FillCase{"ThreeQuartersUp", 0.75f, FillDirection::BottomToTop, {true, true, true, false}},
        FillCase{"HalfDown", 0.5f, FillDirection::TopToBottom, {false, false, true, true}},
        FillCase{"OverfullDrawsFull", 1.7f, FillDirection::LeftToRight, {true, true, true, true}},
        FillCase{"NegativeDrawsNothing", -0.3f, FillDirection::LeftToRight, {false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasPixels, FillCutsAStretchedPictureWithoutSquashingIt)
{
    // A rounded bar at 50%: its left end keeps the full bar's rounding; the cut is straight.
    DrawList frame = emptyFrame();
    frame.canvases.resize(1);
    // The bar spans x from -20 to 20, so half of it ends at 0. Had the picture been squeezed into
    // that half, its right-hand rounding would sit at the cut, which the sample at -0.3 looks for.
    frame.canvases[0].fills.push_back({canvasRect({0, 0}, {40, 6}), "bar_back", red, 0.5f});
    const RgbaImage image = draw(frame);
    EXPECT_TRUE(near(canvasPixel(image, {-19.8f, 2.8f}), blue)) << "the rounded corner is clear";
    EXPECT_TRUE(near(canvasPixel(image, {-0.3f, 1.5f}), red, 0.1f)) << "no rounding at the cut";
    EXPECT_TRUE(near(canvasPixel(image, {0.3f, 0.0f}), blue));
}

TEST_F(CanvasPixels, HalfTransparentSpriteBlendsOverTheWorld)
{
    DrawList frame = emptyFrame({0.2f, 0.4f, 0.8f, 1.0f});
    frame.canvases.resize(1);
    frame.canvases[0].sprites = {plain({0, 0}, {20, 20}, {1, 1, 0, 0.25f}, 0)};
    const RgbaImage image = draw(frame);
    // A quarter of the sprite and three quarters of the background: red 0.25 + 0.15 = 0.4, green
    // 0.25 + 0.3 = 0.55, blue 0 + 0.6 = 0.6.
    const glm::vec4 expected = glm::vec4(1, 1, 0, 1) * 0.25f + glm::vec4(0.2f, 0.4f, 0.8f, 1.0f) * 0.75f;
    EXPECT_TRUE(near(canvasPixel(image, {0, 0}), {expected.x, expected.y, expected.z, 1.0f}, 0.02f))
        << ::testing::PrintToString(canvasPixel(image, {0, 0}));
}

// Stretched panels keep round corners of one size instead of smearing them along the long side.
TEST_F(CanvasPixels, StretchedPanelKeepsItsCornersRound)
{
    DrawList frame = emptyFrame();
    frame.canvases.resize(1);
    frame.canvases[0].sprites = {{canvasRect({0, 0}, {48, 12}), "panel", red, 0}};
    const RgbaImage image = draw(frame);
    // The panel picture's corners have a radius of about a fifth of its short side.
    EXPECT_TRUE(near(canvasPixel(image, {-23.8f, 5.8f}), blue)) << "the very corner is cut away";
    // The panel's left edge is at -24 and a fifth of its height is 2.4, so this point, 3.5 units
    // in, lies past the corner and under the straight top edge.
    EXPECT_TRUE(near(canvasPixel(image, {-20.5f, 5.3f}), red, 0.2f)) << "a smeared corner would still be clear here";
    EXPECT_TRUE(near(canvasPixel(image, {-23.5f, 0.0f}), red, 0.2f));
}

TEST_F(CanvasPixels, ModelsSitBetweenTheItemsAroundTheirSortingOrder)
{
    DrawList frame = emptyFrame();
    frame.canvases.resize(1);
    Canvas& canvas = frame.canvases[0];
    canvas.modelsSortingOrder = 5;
    canvas.modelLightDirection = glm::vec3(0, 0, -1);
    // Full white ambient light and no rim leave the quad its plain green, so it can be compared
    // exactly like a sprite.
    frame.light.ambient = 1.0f;
    frame.light.skyColour = frame.light.groundColour = glm::vec3(1.0f);
    frame.light.rim = 0.0f;
    canvas.models.push_back({MeshKind::Quad, canvasRect({0, 0}, {20, 20}), green});
    // Both sprites overlap the quad at their centres. The second has the same order as the models,
    // which shows that a tie goes to the item.
    canvas.sprites = {plain({-8, 0}, {8, 8}, red, 4), plain({8, 0}, {8, 8}, red, 5)};
    const RgbaImage image = draw(frame);
    EXPECT_TRUE(near(canvasPixel(image, {-8, 0}), green)) << "order 4 is under the models";
    EXPECT_TRUE(near(canvasPixel(image, {8, 0}), red)) << "order 5 is over them";
    EXPECT_EQ(stats().drawCalls, 3);  // items under, the models, items over
}

TEST_F(CanvasPixels, UnknownPictureDrawsPlainInsteadOfNothing)
{
    DrawList frame = emptyFrame();
    frame.canvases.resize(1);
    frame.canvases[0].sprites = {{canvasRect({0, 0}, {10, 10}), "no_such_picture", red, 0}};
    EXPECT_TRUE(near(canvasPixel(draw(frame), {0, 0}), red));
}

TEST_F(CanvasPixels, AWholeCanvasOfPicturesIsOneDraw)
{
    DrawList frame = emptyFrame();
    frame.canvases.resize(1);
    const char* names[] = {"panel", "button", "coin", "star", "icon_gear", "bar_fill", "hand"};
    // Five columns and ten rows, 10 and 9 units apart, so sprites of 8 units do not overlap.
    // Neighbours differ in picture and order, and a label follows; a single draw means that none
    // of these changes splits the batch.
    for (int i = 0; i < 50; ++i) {
        frame.canvases[0].sprites.push_back(
            {canvasRect({i % 5 * 10.0f - 20.0f, i / 5 * 9.0f - 40.0f}, {8, 8}), names[i % 7], red, i % 3});
    }
    TextLabel label;
    label.text = "1250";
    frame.canvases[0].texts.push_back(label);
    draw(frame);
    EXPECT_EQ(stats().drawCalls, 1);
}

TEST_F(CanvasPixels, SavedFramesAreUpright)
{
    DrawList frame = emptyFrame();
    frame.canvases.resize(1);
    // The sprite covers y from 30 to 50, the top fifth of the canvas. Image rows count from the
    // top, so row 10 must be red and the row 10 from the end must be clear.
    frame.canvases[0].sprites = {plain({0, 40}, {100, 20}, red, 0)};  // across the top
    const RgbaImage image = draw(frame);
    EXPECT_TRUE(near(pixel(image, image.width / 2, 10), red));
    EXPECT_TRUE(near(pixel(image, image.width / 2, image.height - 10), blue));
}

}  // namespace
}  // namespace escort::render::testing

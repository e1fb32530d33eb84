// Reading UTF-8 labels and laying them out, without a GL context.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/CanvasBatch.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiAtlas.h"
#include "engine/render/Utf8.h"

namespace escort::render {
namespace {

// Checks text on its way from bytes to canvas vertices. The tests follow the order in which a
// label is handled: bytes become code points, code points become glyph quads around an anchor at
// the origin, and measured width and line count give the height that fits a box. Layout and
// measuring work in line heights, so their results are multiplied by a height to get canvas units.
// The Layout tests share one atlas and only read from it.
std::vector<char32_t> decode(std::string_view text)
{
    std::vector<char32_t> codes;
    // The loop has no step of its own: nextCodePoint must move the index past at least one byte,
    // bad ones too, or this would never end.
    for (std::size_t at = 0; at < text.size();) codes.push_back(nextCodePoint(text, at));
    return codes;
}

TEST(Utf8, ReadsWhatLabelsHold)
{
    struct Case {
        const char* text;
        std::vector<char32_t> codes;
    };
    // C3 97 gives 3 << 6 | 0x17 = 0xD7. C0 AF would give 0x2F and ED A0 80 would give 0xD800, so
    // both are refused, and each of their bytes yields its own 0xFFFD.
    const Case cases[] = {
        {"x2", {U'x', U'2'}}, {"+50%", {U'+', U'5', U'0', U'%'}}, {"3\xC3\x97", {U'3', 0xD7}},  // multiplication sign
        {"\xE2\x80\xA6", {0x2026}},  // ellipsis
        {"\xF0\x9F\x98\x80", {0x1F600}},  // four bytes
        {"\xC3", {0xFFFD}},  // cut short
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},  // overlong slash: two bad bytes
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate is no character
        {"\xE2\x28\xA1", {0xFFFD, U'(', 0xFFFD}},  // broken middle byte resyncs
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.text), c.codes) << c.text;
}

class Layout : public ::testing::Test {
protected:
    // The atlas is built once before the suite's first test and freed after its last, so atlas_ is
    // set whenever a test body runs.
    static void SetUpTestSuite() { atlas_ = std::make_unique<UiAtlas>(); }
    static void TearDownTestSuite() { atlas_.reset(); }

    std::vector<GlyphQuad> layout(std::string_view text, TextAlign align = TextAlign::Left)
    {
        std::vector<GlyphQuad> quads;
        layoutText(text, align, atlas_->glyphs(), quads);
        return quads;
    }

    static inline std::unique_ptr<UiAtlas> atlas_;
};

TEST_F(Layout, SpacesTakeRoomButNoQuad)
{
    EXPECT_EQ(layout("1 2").size(), 2u);
    EXPECT_EQ(layout("   ").size(), 0u);
    EXPECT_EQ(layout("").size(), 0u);
    // Index 1 is the 2 in both strings, because the space adds no quad and only pushes the 2 to
    // the right.
    EXPECT_GT(layout("1 2")[1].min.x, layout("12")[1].min.x);
}

TEST_F(Layout, CharactersTheFontLacksShowAsQuestionMarks)
{
    const auto unknown = layout("\xF0\x9F\x98\x80");  // no emoji in the UI font
    const auto question = layout("?");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].region, question[0].region);
}

TEST_F(Layout, LinesStackDownAndTheBlockCentresOnTheAnchor)
{
    const auto one = layout("8");
    const auto two = layout("8\n8");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_GT(two[0].min.y, two[1].min.y);
    EXPECT_NEAR(two[0].min.y - two[1].min.y, atlas_->glyphs().lineSpacing(), 1e-5f);
    // A single line's capitals straddle the anchor evenly.
    EXPECT_NEAR(one[0].min.y + one[0].max.y, 0.0f, 0.08f);
    // The bottom of the upper line and the top of the lower one lie equally far from the anchor,
    // so their sum cancels out.
    EXPECT_NEAR(two[0].min.y + two[1].max.y, 0.0f, 0.08f);
}

TEST_F(Layout, MeasureIsTheWidestLine)
{
    const GlyphSet& glyphs = atlas_->glyphs();
    EXPECT_FLOAT_EQ(measureText("", glyphs), 0.0f);
    EXPECT_FLOAT_EQ(measureText("WW\n1", glyphs), measureText("WW", glyphs));
    EXPECT_GT(measureText("WW", glyphs), measureText("11", glyphs));
}

TEST_F(Layout, TextTooBigForItsBoxIsSetSmallerUntilItFitsAndOtherwiseKeepsItsSize)
{
    const GlyphSet& glyphs = atlas_->glyphs();
    const float start = measureText("START", glyphs);  // in line heights
    struct Case {
        const char* text;
        float height;
        glm::vec2 box;
        float expected;
    };
    // A zero side sets no limit. START at height h is start * h wide, so a width of 28 allows 28 /
    // start. Two lines stand 1 + lineSpacing line heights tall, so a box 6 high allows 6 / (1 +
    // lineSpacing). The empty text keeps its height of 4 even in a box 1 high.
    const Case cases[] = {
        {"START", 5.0f, {28.0f, 7.0f}, 5.0f},  // fits as it is
        {"START", 5.0f, {0.0f, 0.0f}, 5.0f},  // no box
        {"START", 40.0f, {28.0f, 0.0f}, 28.0f / start},  // as wide as the box
        {"START", 40.0f, {28.0f, 7.0f}, 7.0f},  // the box's height is the tighter
        {"START", 40.0f, {0.0f, 7.0f}, 7.0f},
        {"1\n2", 4.0f, {0.0f, 6.0f}, 6.0f / (1.0f + glyphs.lineSpacing())},  // two lines
        {"", 4.0f, {1.0f, 1.0f}, 4.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(fittedHeight(c.text, c.height, c.box, glyphs), c.expected, 1e-4f) << c.text << " " << c.height;
    EXPECT_NEAR(measureText("START", glyphs) * fittedHeight("START", 40.0f, {28.0f, 0.0f}, glyphs), 28.0f, 1e-3f);
}

TEST_F(Layout, InkBoundsHoldWhatIsDrawnInsideTheLettersQuads)
{
    const GlyphSet& glyphs = atlas_->glyphs();
    const auto quads = layout("HI", TextAlign::Centre);
    const InkBounds ink = inkBounds(quads, glyphs, 0.0f);
    ASSERT_FALSE(ink.empty());
    // Capitals stand on the baseline and reach the capital height; centred on the anchor.
    EXPECT_NEAR(ink.max.y - ink.min.y, glyphs.capHeight(), 0.03f);
    EXPECT_NEAR(ink.min.x + ink.max.x, 0.0f, 0.05f);
    EXPECT_LT(ink.max.x - ink.min.x, measureText("HI", glyphs));
    EXPECT_GT(ink.min.x, quads.front().min.x);
    // The last argument pushes each side out by that much, so the width grows by 0.18 in all.
    const InkBounds outlined = inkBounds(quads, glyphs, 0.09f);
    EXPECT_NEAR(outlined.min.x, ink.min.x - 0.09f, 1e-5f);
    EXPECT_NEAR(outlined.max.y, ink.max.y + 0.09f, 1e-5f);
    EXPECT_TRUE(inkBounds(layout(" "), glyphs, 0.09f).empty());
}

TEST_F(Layout, ACanvasLabelIsDrawnAtTheHeightThatFitsItsBox)
{
    Canvas canvas;
    TextLabel label;
    label.text = "CONTINUE";
    label.height = 40.0f;
    label.box = {30.0f, 8.0f};
    canvas.texts.push_back(label);
    CanvasBatcher batcher(*atlas_);
    CanvasQuads quads;
    batcher.build(canvas, quads);
    ASSERT_FALSE(quads.vertices.empty());
    float left = 1e9f, right = -1e9f;
    for (const UiVertex& v : quads.vertices) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
    }
    // The letters' quads reach their padding past the ink, at the height they are drawn.
    const float height = fittedHeight("CONTINUE", 40.0f, label.box, atlas_->glyphs());
    EXPECT_LT(height, 8.0f);
    // quadPadding is in line heights, so it is scaled by the drawn height and counted once for
    // each side.
    EXPECT_LE(right - left, 30.0f + 2.0f * GlyphSet::quadPadding() * height);
    // The lower limit catches text shrunk further than its box asks for.
    EXPECT_GT(right - left, 25.0f);
}

TEST(UiAtlasFont, MissingFontIsAClearError)
{
    EXPECT_THROW(UiAtlas("/nonexistent/font.ttf"), FontError);
}

}  // namespace
}  // namespace escort::render

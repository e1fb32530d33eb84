// Reading UTF-8 labels and laying them out, without a GL context.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/render/UiAtlas.h"
#include "engine/render/Utf8.h"

namespace escort::render {
namespace {

std::vector<char32_t> decode(std::string_view text)
{
    std::vector<char32_t> codes;
    for (std::size_t at = 0; at < text.size();) codes.push_back(nextCodePoint(text, at));
    return codes;
}

TEST(Utf8, ReadsWhatLabelsHold)
{
    struct Case {
        const char* text;
        std::vector<char32_t> codes;
    };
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
    EXPECT_NEAR(two[0].min.y + two[1].max.y, 0.0f, 0.08f);
}

TEST_F(Layout, MeasureIsTheWidestLine)
{
    const GlyphSet& glyphs = atlas_->glyphs();
    EXPECT_FLOAT_EQ(measureText("", glyphs), 0.0f);
    EXPECT_FLOAT_EQ(measureText("WW\n1", glyphs), measureText("WW", glyphs));
    EXPECT_GT(measureText("WW", glyphs), measureText("11", glyphs));
}

TEST(UiAtlasFont, MissingFontIsAClearError)
{
    EXPECT_THROW(UiAtlas("/nonexistent/font.ttf"), FontError);
}

}  // namespace
}  // namespace escort::render

// The baked font kept between runs: read back only when made from the same font file the same
// way, and giving the very letters a fresh bake gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/render/AtlasBuilder.h"
#include "engine/render/BakedFont.h"
#include "engine/render/GlyphSet.h"
#include "support/RunEscort.h"

namespace escort::render {
namespace {

// A font made by hand, so the file format can be tested without baking. It has one letter of each
// sort: a space with no picture, and a visible one whose 3 by 2 picture needs exactly six
// distances.
BakedFont smallFont()
{
    BakedFont font;
    font.capHeight = 0.7f;
    font.lineSpacing = 1.2f;
    font.distancePerLineHeight = 4.0f;
    BakedLetter space;
    space.code = U' ';
    space.advance = 0.3f;
    BakedLetter a;
    a.code = U'a';
    a.advance = 0.5f;
    a.visible = true;
    a.quadMin = {0.1f, -0.1f};
    a.quadMax = {0.4f, 0.6f};
    a.width = 3;
    a.height = 2;
    a.distances = {0, 64, 128, 192, 255, 7};
    font.letters = {space, a};
    font.asciiKerning = {0.0f, -0.05f, 0.02f};
    return font;
}

TEST(BakedFont, IsReadBackOnlyForTheStampItWasMadeFrom)
{
    const auto folder = test::freshFolder("baked-font");
    const auto file = folder / "font.bin";
    // No such font file is made here; the stamp is only written and compared.
    const FontStamp stamp{"/fonts/UI.ttf", 1234, 5678, 1};
    writeBakedFont(file, stamp, smallFont());

    const auto read = readBakedFont(file, stamp);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lineSpacing, 1.2f);
    ASSERT_EQ(read->letters.size(), 2u);
    EXPECT_FALSE(read->letters[0].visible);
    EXPECT_EQ(read->letters[1].code, U'a');
    EXPECT_EQ(read->letters[1].quadMax, glm::vec2(0.4f, 0.6f));
    EXPECT_EQ(read->letters[1].distances, smallFont().letters[1].distances);
    EXPECT_EQ(read->asciiKerning, smallFont().asciiKerning);

    // Each stamp differs from the written one in a single field, by one step where it is a number,
    // so a reader that left out any field of the comparison would fail here.
    for (const FontStamp& other :
        {FontStamp{"/fonts/Other.ttf", 1234, 5678, 1}, FontStamp{"/fonts/UI.ttf", 1235, 5678, 1},
            FontStamp{"/fonts/UI.ttf", 1234, 5679, 1}, FontStamp{"/fonts/UI.ttf", 1234, 5678, 2}})
        EXPECT_FALSE(readBakedFont(file, other)) << other.path << " " << other.size << " " << other.recipe;

    // Cut short, or with something after its end, it is no baked font.
    const auto size = std::filesystem::file_size(file);
    // One byte is the smallest cut, so the reader has to notice that the very end is missing.
    std::filesystem::resize_file(file, size - 1);
    EXPECT_FALSE(readBakedFont(file, stamp));
    // The file is written whole again first: adding a byte to the cut one would only bring it back
    // to its old length.
    writeBakedFont(file, stamp, smallFont());
    std::ofstream(file, std::ios::app) << 'x';
    EXPECT_FALSE(readBakedFont(file, stamp));
    // A file that is not there gives an empty result, the same as a stale one.
    EXPECT_FALSE(readBakedFont(folder / "none.bin", stamp));
    std::filesystem::remove_all(folder);
}

TEST(BakedFont, TheUiFontReadFromItsCacheIsTheFontBakedAfresh)
{
    const auto folder = test::freshFolder("font-cache");
    const auto cache = folder / "ui-font.bin";
    AtlasBuilder fresh;
    // Order matters: the first set finds an empty folder, so it bakes and writes the cache that
    // the second one is then given.
    const GlyphSet baked(defaultFontPath, fresh, cache);
    ASSERT_TRUE(std::filesystem::exists(cache)) << "the bake is kept for next time";
    AtlasBuilder again;
    const GlyphSet cached(defaultFontPath, again, cache);
    ASSERT_TRUE(fresh.pack());
    ASSERT_TRUE(again.pack());
    // Comparing the packed atlases covers the picture of every letter at once, and its place too;
    // the checks below cover the measures that are not in the pixels.
    EXPECT_EQ(fresh.atlas().pixels, again.atlas().pixels);
    EXPECT_EQ(cached.lineSpacing(), baked.lineSpacing());
    EXPECT_EQ(cached.capHeight(), baked.capHeight());
    for (const char32_t c : {U'A', U'g', U' ', U'é', U'€', U'\u2605'}) {
        EXPECT_EQ(cached.glyph(c).advance, baked.glyph(c).advance);
        EXPECT_EQ(cached.glyph(c).quadMin, baked.glyph(c).quadMin);
        EXPECT_EQ(cached.glyph(c).visible, baked.glyph(c).visible);
    }
    EXPECT_EQ(cached.kerning(U'A', U'V'), baked.kerning(U'A', U'V'));
    // Without this, two fonts that had both lost their kerning would agree on zero and pass.
    EXPECT_NE(baked.kerning(U'A', U'V'), 0.0f) << "a pair the font kerns";

    // What the cache holds is what is used: a letter changed in it comes back changed.
    const auto stamp = stampOf(defaultFontPath, GlyphSet::bakeRecipe);
    ASSERT_TRUE(stamp);
    auto kept = readBakedFont(cache, *stamp);
    ASSERT_TRUE(kept);
    for (BakedLetter& letter : kept->letters)
        if (letter.code == U'A') letter.advance = 9.0f;
    writeBakedFont(cache, *stamp, *kept);
    AtlasBuilder third;
    EXPECT_EQ(GlyphSet(defaultFontPath, third, cache).glyph(U'A').advance, 9.0f);
    std::filesystem::remove_all(folder);
}

TEST(BakedFont, TheFontBakedWithTheGameIsTheOneItWouldBakeNow)
{
    const auto shipped = std::filesystem::path(ESCORT_BINARY).parent_path() / "ui-font.bin";
    const auto stamp = stampOf(defaultFontPath, GlyphSet::bakeRecipe);
    ASSERT_TRUE(stamp);
    const auto read = readBakedFont(shipped, *stamp);
    ASSERT_TRUE(read) << shipped << " is missing, or was baked from another font file or another way";
    // A matching stamp is not enough: if the baking code changed but bakeRecipe did not, the file
    // would still be read, and only this comparison would show the difference.
    EXPECT_TRUE(*read == bakeFont(defaultFontPath)) << shipped << " is stale: the build bakes it again";
}

TEST(BakedFont, TheFontShippedIsReadFirstAndOneOfAnotherFontFileIsPassedOver)
{
    const auto folder = test::freshFolder("shipped-font");
    const auto stamp = stampOf(defaultFontPath, GlyphSet::bakeRecipe);
    ASSERT_TRUE(stamp);
    // A shipped font told apart from a fresh bake by one letter.
    BakedFont marked = bakeFont(defaultFontPath);
    float bakedAdvance = 0.0f;
    // The exchange puts in the marked advance and hands back the font's own, which the second case
    // expects.
    for (BakedLetter& letter : marked.letters)
        if (letter.code == U'A') bakedAdvance = std::exchange(letter.advance, 9.0f);
    ASSERT_NE(bakedAdvance, 9.0f);
    FontStamp otherFont = *stamp;
    // One byte more in the size is enough to make it another font file.
    otherFont.size += 1;

    struct Case {
        const char* what;
        FontStamp shippedStamp;
        float advance;
        bool cacheWritten;
    };
    // With the matching stamp the marked 9.0 is used and nothing is cached. With the size one off,
    // the shipped font is ignored, the A gets its baked advance, and that bake is written to the
    // cache.
    for (const Case& c :
        {Case{"the same font file", *stamp, 9.0f, false}, Case{"another font file", otherFont, bakedAdvance, true}}) {
        const auto shipped = folder / "ui-font.bin";
        const auto cache = folder / "cache" / "ui-font.bin";
        // Each case starts with no cache, so a file found afterwards was written by this case, and
        // an old one cannot stand in for the shipped font.
        std::filesystem::remove_all(folder / "cache");
        writeBakedFont(shipped, c.shippedStamp, marked);
        AtlasBuilder atlas;
        EXPECT_EQ(GlyphSet(defaultFontPath, atlas, cache, shipped).glyph(U'A').advance, c.advance) << c.what;
        EXPECT_EQ(std::filesystem::exists(cache), c.cacheWritten) << c.what;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace escort::render

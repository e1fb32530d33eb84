/*
 * Turns a font file into distance-field letters, puts them in a shared atlas, and answers lookups
 * of letters and kerning. The constructor takes letters baked earlier when their stamp matches the
 * font, and otherwise bakes them and may keep the result. It hands each visible letter's image to
 * the atlas and holds on to the handle. The letters' atlas regions are filled in only by a later
 * call to locate(), so text needs both steps before it can be drawn.
 */
#include "engine/render/GlyphSet.h"

#include <stb_truetype.h>

#include "engine/render/BakedFont.h"

#include <array>
#include <fstream>
#include <iterator>

namespace escort::render {
namespace {

// Baked a line height of 64 pixels, with room around each letter for an outline of up to an
// eighth of a line.
constexpr float bakeLineHeight = 64.0f;
// The stored value falls by 128 / 8 = 16 per pixel outside the outline, so from 128 on the edge it
// reaches 0 just where the padding ends.
constexpr int distancePadding = 8;
constexpr float distancePerPixel = 128.0f / distancePadding;

// The kerning table covers these 95 characters squared, 9025 pairs, with the left one choosing the
// row.
constexpr char32_t asciiFirst = 32;
constexpr char32_t asciiLast = 126;
constexpr std::size_t asciiCount = asciiLast - asciiFirst + 1;

// Beyond ASCII and Latin-1: the punctuation and signs a UI reaches for.
constexpr std::array<char32_t, 22> extraCharacters{0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
    0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2665, 0x2713, 0x2714, 0x2716, 0x221E, 0x25B6, 0xFFFD};

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw FontError("cannot open the UI font " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

float GlyphSet::quadPadding()
{
    return static_cast<float>(distancePadding) / bakeLineHeight;
}

BakedFont bakeFont(const std::string& fontPath)
{
    const std::vector<unsigned char> data = readFile(fontPath);
    stbtt_fontinfo font;
    // The emptiness test comes first so that stb_truetype never reads from an empty buffer. The
    // font info points into `data`, which must outlive every use of `font`.
    if (data.empty() || stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        throw FontError("the UI font " + fontPath + " is not a TrueType font");
    }
    BakedFont baked;
    const float scale = stbtt_ScaleForPixelHeight(&font, bakeLineHeight);
    // Turns font units into line heights: `scale` gives pixels at 64 to the line, and dividing by
    // 64 leaves fractions of a line.
    const float toLines = scale / bakeLineHeight;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // The descent is negative below the baseline, so subtracting it adds its depth.
    baked.lineSpacing = static_cast<float>(ascent - descent + lineGap) * toLines;
    baked.capHeight = 0.7f;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    if (stbtt_GetCodepointBox(&font, 'H', &x0, &y0, &x1, &y1) != 0) {
        baked.capHeight = static_cast<float>(y1) * toLines;
    }
    baked.distancePerLineHeight = distancePerPixel * bakeLineHeight / 255.0f;

    std::vector<char32_t> codes;
    for (char32_t c = asciiFirst; c <= asciiLast; ++c) codes.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
    codes.insert(codes.end(), extraCharacters.begin(), extraCharacters.end());

    for (const char32_t code : codes) {
        const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(code));
        // A code left out here gets no entry, so glyph() answers it with '?'.
        if (index == 0 && code != U' ') continue;  // the font lacks it
        BakedLetter letter;
        letter.code = code;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
        letter.advance = static_cast<float>(advance) * toLines;
        int offsetX = 0;
        int offsetY = 0;
        unsigned char* const distances = stbtt_GetGlyphSDF(&font, scale, index, distancePadding, 128, distancePerPixel,
            &letter.width, &letter.height, &offsetX, &offsetY);
        // Null means the glyph has no outline, as with a space; it still keeps its advance.
        if (distances != nullptr) {
            letter.distances.assign(distances, distances + letter.width * letter.height);
            stbtt_FreeSDF(distances, nullptr);
            letter.visible = true;
            // stb_truetype measures y downwards from the baseline, so both edges change sign. With
            // offsetY -56 and height 64, the quad runs from -8 / 64 = -0.125 up to 56 / 64 =
            // 0.875.
            letter.quadMin = glm::vec2(offsetX, -(offsetY + letter.height)) / bakeLineHeight;
            letter.quadMax = glm::vec2(offsetX + letter.width, -offsetY) / bakeLineHeight;
        }
        baked.letters.push_back(std::move(letter));
    }

    baked.asciiKerning.assign(asciiCount * asciiCount, 0.0f);
    for (char32_t left = asciiFirst; left <= asciiLast; ++left) {
        for (char32_t right = asciiFirst; right <= asciiLast; ++right) {
            baked.asciiKerning[(left - asciiFirst) * asciiCount + (right - asciiFirst)] =
                static_cast<float>(
                    stbtt_GetCodepointKernAdvance(&font, static_cast<int>(left), static_cast<int>(right))) *
                toLines;
        }
    }
    return baked;
}

GlyphSet::GlyphSet(const std::string& fontPath, AtlasBuilder& atlas, const std::filesystem::path& cacheFile,
    const std::filesystem::path& shippedFile)
{
    const bool kept = !cacheFile.empty() || !shippedFile.empty();
    // Without a stamp the loop below reads nothing and a fresh bake is not written out.
    const std::optional<FontStamp> stamp = kept ? stampOf(fontPath, GlyphSet::bakeRecipe) : std::nullopt;
    std::optional<BakedFont> baked;
    for (const std::filesystem::path& file : {shippedFile, cacheFile}) {
        if (!stamp || file.empty()) continue;
        baked = readBakedFont(file, *stamp);
        // kerning() indexes the table without checking its size, so a file with a table of another
        // size is passed over.
        if (baked && baked->asciiKerning.size() == asciiCount * asciiCount) break;
        baked.reset();
    }
    // Shipped without the font file itself, the baked letters are all there is to go by.
    if (!baked && !stamp && !shippedFile.empty()) baked = readShippedFont(shippedFile, GlyphSet::bakeRecipe);
    if (baked && baked->asciiKerning.size() != asciiCount * asciiCount) baked.reset();
    if (!baked) {
        baked = bakeFont(fontPath);
        if (stamp && !cacheFile.empty()) writeBakedFont(cacheFile, *stamp, *baked);
    }
    capHeight_ = baked->capHeight;
    lineSpacing_ = baked->lineSpacing;
    distancePerLineHeight_ = baked->distancePerLineHeight;
    for (BakedLetter& letter : baked->letters) {
        Glyph glyph;
        glyph.advance = letter.advance;
        glyph.visible = letter.visible;
        glyph.quadMin = letter.quadMin;
        glyph.quadMax = letter.quadMax;
        if (letter.visible) {
            RgbaImage image(letter.width, letter.height);
            for (int y = 0; y < letter.height; ++y) {
                for (int x = 0; x < letter.width; ++x) {
                    // The distance goes into alpha, over plain white.
                    image.set(x, y, {255, 255, 255, letter.distances[static_cast<std::size_t>(y * letter.width + x)]});
                }
            }
            handles_.emplace(letter.code, atlas.add(std::move(image)));
        }
        glyphs_.emplace(letter.code, glyph);
    }
    asciiKerning_ = std::move(baked->asciiKerning);
}

void GlyphSet::locate(const AtlasBuilder& atlas)
{
    // Only visible letters have handles; the others keep their default region.
    for (const auto& [code, handle] : handles_) glyphs_[code].region = atlas.region(handle);
}

const Glyph& GlyphSet::glyph(char32_t code) const
{
    const auto found = glyphs_.find(code);
    // If the font has no '?' either, at() throws std::out_of_range.
    return found != glyphs_.end() ? found->second : glyphs_.at(U'?');
}

float GlyphSet::kerning(char32_t left, char32_t right) const
{
    // Checked before the subtraction below, which would wrap round for codes under 32.
    if (left < asciiFirst || left > asciiLast || right < asciiFirst || right > asciiLast) return 0;
    return asciiKerning_[(left - asciiFirst) * asciiCount + (right - asciiFirst)];
}

}  // namespace escort::render

// The atlas's pixels as the UI samples them: each picture in its region the right way up, ringed
// by copies of its own edge, and the smaller mipmap levels the average of what they cover.
#include <gtest/gtest.h>

#include "engine/render/AtlasBuilder.h"
#include "engine/render/MipLevels.h"

namespace escort::render {
namespace {

// A picture whose every texel differs from every other, so a texel out of place shows.
RgbaImage numbered(int width, int height)
{
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set(x, y, glm::u8vec4(10 + x, 100 + y, std::uint8_t(x * 16 + y), 255));
    return image;
}

TEST(AtlasPixels, EachPictureSitsUprightInItsRegionRingedByItsOwnEdge)
{
    AtlasBuilder builder;
    const RgbaImage wide = numbered(5, 3);
    const RgbaImage tall = numbered(2, 7);
    const std::size_t first = builder.add(wide);
    const std::size_t second = builder.add(tall);
    ASSERT_TRUE(builder.pack());
    const RgbaImage& atlas = builder.atlas();
    for (const auto& [handle, image] : {std::pair{first, &wide}, std::pair{second, &tall}}) {
        const AtlasRegion region = builder.region(handle);
        const glm::ivec2 origin(glm::round(region.uvMin * glm::vec2(atlas.width, atlas.height)));
        // Atlas rows count up from v = 0, the image's top row highest; out to two texels beyond
        // each edge and corner, the nearest edge texel repeats.
        for (int y = -2; y < image->height + 2; ++y) {
            for (int x = -2; x < image->width + 2; ++x) {
                const glm::u8vec4 expected = image->at(
                    std::clamp(x, 0, image->width - 1), std::clamp(image->height - 1 - y, 0, image->height - 1));
                const glm::u8vec4 got = atlas.at(origin.x + x, origin.y + y);
                EXPECT_EQ(got, expected) << image->width << "x" << image->height << " at " << x << "," << y;
            }
        }
    }
}

TEST(AtlasPixels, AHalvedLevelIsTheRoundedMeanOfEachTwoByTwo)
{
    RgbaImage image(4, 2);
    const glm::u8vec4 texels[2][4] = {
        {{0, 0, 0, 0}, {255, 1, 10, 255}, {7, 7, 7, 7}, {8, 8, 8, 8}},
        {{0, 0, 0, 0}, {0, 2, 20, 255}, {7, 7, 7, 7}, {9, 9, 9, 9}},
    };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) image.set(x, y, texels[y][x]);
    const RgbaImage half = halved(image);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    // 255 / 4 rounds to 64, 3 / 4 to 1, 30 / 4 (7.5) up to 8; 7 + 8 + 7 + 9 (7.75) to 8.
    EXPECT_EQ(half.at(0, 0), glm::u8vec4(64, 1, 8, 128));
    EXPECT_EQ(half.at(1, 0), glm::u8vec4(8, 8, 8, 8));
}

TEST(AtlasPixels, HalvingGoesDownToOneTexelWhicheverSideEndsFirst)
{
    struct Case {
        glm::ivec2 size;
        glm::ivec2 half;
    };
    for (const Case c : {Case{{8, 2}, {4, 1}}, Case{{4, 1}, {2, 1}}, Case{{1, 4}, {1, 2}}, Case{{1, 1}, {1, 1}}}) {
        RgbaImage image(c.size.x, c.size.y);
        for (int y = 0; y < c.size.y; ++y)
            for (int x = 0; x < c.size.x; ++x) image.set(x, y, glm::u8vec4(40 * ((x + y) % 2), 80, 120, 200));
        const RgbaImage half = halved(image);
        ASSERT_EQ(glm::ivec2(half.width, half.height), c.half) << c.size.x << "x" << c.size.y;
        // Along a side of one texel, a level averages the two texels beside each other.
        const glm::u8vec4 expected = c.size == glm::ivec2(1, 1) ? image.at(0, 0) : glm::u8vec4(20, 80, 120, 200);
        EXPECT_EQ(half.at(0, 0), expected) << c.size.x << "x" << c.size.y;
    }
}

}  // namespace
}  // namespace escort::render

// The pictures painted with the game: read back whole or not at all, the very pictures a fresh
// paint gives, and what the atlas draws when they are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/BakedPictures.h"
#include "engine/render/UiAtlas.h"
#include "support/RunEscort.h"

namespace escort::render {
namespace {

const std::filesystem::path besideTheGame = std::filesystem::path(ESCORT_BINARY).parent_path();

std::vector<PictureArt> twoPictures()
{
    RgbaImage dot(1, 2);
    dot.pixels = {1, 2, 3, 4, 250, 251, 252, 253};
    RgbaImage bar(3, 1);
    bar.pixels.assign(12, 200);
    return {{"dot", dot, {0.0f, 0.0f}}, {"bar", bar, {1.0f, 0.5f}}};
}

TEST(BakedPictures, AreReadBackWholeOrNotAtAll)
{
    const auto folder = test::freshFolder("baked-pictures");
    const auto file = folder / "pictures.bin";
    ASSERT_TRUE(writeBakedPictures(file, twoPictures()));
    EXPECT_EQ(readBakedPictures(file), twoPictures());

    // Cut short, or with something after its end, or another kind of file: no pictures.
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size - 1);
    EXPECT_FALSE(readBakedPictures(file));
    ASSERT_TRUE(writeBakedPictures(file, twoPictures()));
    std::ofstream(file, std::ios::app) << 'x';
    EXPECT_FALSE(readBakedPictures(file));
    std::ofstream(file, std::ios::trunc) << "ESCFONT1 and more";
    EXPECT_FALSE(readBakedPictures(file));
    EXPECT_FALSE(readBakedPictures(folder / "none.bin"));
    EXPECT_FALSE(writeBakedPictures(folder / "no-such-folder" / "pictures.bin", twoPictures()));
    std::filesystem::remove_all(folder);
}

TEST(BakedPictures, ThePicturesPaintedWithTheGameAreTheOnesItWouldPaintNow)
{
    const auto shipped = readBakedPictures(besideTheGame / "ui-pictures.bin");
    ASSERT_TRUE(shipped) << "ui-pictures.bin is missing beside the game, or damaged";
    const std::vector<PictureArt> fresh = paintPictures();
    ASSERT_EQ(shipped->size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i)
        EXPECT_TRUE((*shipped)[i] == fresh[i]) << fresh[i].name << " is stale: the build paints it again";
}

TEST(BakedPictures, TheAtlasDrawsThePicturesShippedAndPaintsWithoutThem)
{
    const auto folder = test::freshFolder("shipped-pictures");
    const auto font = besideTheGame / "ui-font.bin";
    // The game's pictures with one told apart: its coin three texels wide.
    std::vector<PictureArt> marked = paintPictures();
    for (PictureArt& piece : marked)
        if (piece.name == "coin") piece.image = twoPictures()[1].image;
    const auto shipped = folder / "ui-pictures.bin";
    ASSERT_TRUE(writeBakedPictures(shipped, marked));
    EXPECT_EQ(UiAtlas(defaultFontPath, {}, font, shipped).pictures().find("coin")->size, glm::vec2(3.0f, 1.0f));

    const glm::vec2 painted = UiAtlas(defaultFontPath, {}, font).pictures().find("coin")->size;
    EXPECT_NE(painted, glm::vec2(3.0f, 1.0f));
    std::filesystem::resize_file(shipped, 100);
    EXPECT_EQ(UiAtlas(defaultFontPath, {}, font, shipped).pictures().find("coin")->size, painted) << "a damaged file";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace escort::render

// The picture library: the blank picture first and always, the painters' pictures after it in
// their order with the first of a name kept, unknown names falling back to the blank one, and
// every picture in a place of its own in the atlas.

#include <gtest/gtest.h>

#include "engine/render/PicturePainter.h"
#include "engine/render/UiAtlas.h"

namespace escort::render {
namespace {

PictureArt square(const char* name, int size)
{
    PicturePainter painter(size, size);
    painter.fill([](glm::vec2) { return -1.0f; }, {0.0f, 0.0f, 0.0f, 1.0f});
    return {name, painter.finish()};
}

std::vector<PictureArt> firstPainter()
{
    std::vector<PictureArt> art;
    art.push_back(square("dot", 4));
    art.push_back(square(blankPictureName, 16));
    return art;
}

std::vector<PictureArt> secondPainter()
{
    std::vector<PictureArt> art;
    art.push_back(square("dot", 6));
    art.push_back(square("box", 10));
    return art;
}

TEST(PictureLibrary, TheBlankPictureComesFirstThenEachPaintersInOrderKeepingTheFirstOfAName)
{
    AtlasBuilder atlas;
    const PictureLibrary pictures(atlas, paintPictures({&firstPainter, &secondPainter}));
    std::vector<std::string> names;
    for (const Picture& p : pictures.all()) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{blankPictureName, "dot", "box"}));
    EXPECT_EQ(pictures.find(blankPictureName)->size, glm::vec2(8.0f)) << "the engine's own blank one";
    EXPECT_EQ(pictures.find("dot")->size, glm::vec2(4.0f));
    EXPECT_EQ(&pictures.fallback(), pictures.find(blankPictureName));
    EXPECT_EQ(pictures.find("Dot"), nullptr);
    EXPECT_EQ(pictures.find(""), nullptr);

    AtlasBuilder bare;
    const PictureLibrary blankOnly(bare, paintPictures({}));
    ASSERT_EQ(blankOnly.all().size(), 1u) << "without the game's pictures, there is still something to show";
    EXPECT_EQ(blankOnly.fallback().name, blankPictureName);
}

TEST(PictureLibrary, RegionsOfTheGamesPicturesDoNotOverlap)
{
    const UiAtlas atlas;
    const auto& all = atlas.pictures().all();
    EXPECT_GT(all.size(), 1u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const AtlasRegion& a = all[i].region;
            const AtlasRegion& b = all[j].region;
            const bool apart =
                a.uvMax.x <= b.uvMin.x || b.uvMax.x <= a.uvMin.x || a.uvMax.y <= b.uvMin.y || b.uvMax.y <= a.uvMin.y;
            EXPECT_TRUE(apart) << all[i].name << " overlaps " << all[j].name;
        }
    }
}

}  // namespace
}  // namespace escort::render

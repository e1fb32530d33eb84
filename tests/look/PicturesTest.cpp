// Every picture the game's scenes and templates ask for exists, has a real shape in it, and
// sits in the atlas.

#include <gtest/gtest.h>

#include "engine/render/UiAtlas.h"

namespace escort::render {
namespace {

// Judges each picture by its alpha in the atlas: fully solid and fully empty texels are counted,
// and those in between belong to neither.
TEST(Pictures, EveryPictureTheGameNamesHasAShape)
{
    const UiAtlas atlas;
    const char* names[] = {"white", "panel", "button", "circle", "ring", "coin", "rays", "star", "banner", "bar_back",
        "bar_fill", "icon_sound_on", "icon_sound_off", "icon_vibro_on", "icon_vibro_off", "icon_gear", "hand", "skull",
        "cross", "glow", "face_angry", "face_crying"};
    const RgbaImage& image = atlas.image();
    for (const char* name : names) {
        const Picture* picture = atlas.pictures().find(name);
        ASSERT_NE(picture, nullptr) << name;
        // Count solid and empty texels inside the picture's atlas region.
        const glm::ivec2 low(picture->region.uvMin * glm::vec2(image.width, image.height));
        // Fractions of the atlas become texels: 0.25 of a width of 512 is 128. The high corner is
        // left out by the loops below.
        const glm::ivec2 high(picture->region.uvMax * glm::vec2(image.width, image.height));
        int solid = 0;
        int empty = 0;
        for (int y = low.y; y < high.y; ++y) {
            for (int x = low.x; x < high.x; ++x) {
                const int alpha = image.at(x, y).w;
                solid += alpha == 255 ? 1 : 0;
                empty += alpha == 0 ? 1 : 0;
            }
        }
        const int area = (high.x - low.x) * (high.y - low.y);
        // Fails for a region with no area, which would otherwise let the white picture pass with 0
        // equal to 0.
        EXPECT_GT(solid + empty, 0) << name;
        if (std::string_view(name) == "white") {
            EXPECT_EQ(solid, area) << name;
        } else if (std::string_view(name) != "rays" && std::string_view(name) != "glow") {
            // A picture of 20 by 20 has 400 texels, so it needs more than 40 solid and more than
            // 20 empty ones.
            EXPECT_GT(solid, area / 10) << name << " has too little body";
            EXPECT_GT(empty, area / 20) << name << " fills its whole square";
        } else {
            // Soft pictures need no solid texels, just some that are fully clear.
            EXPECT_GT(empty, area / 20) << name << " should fade out";
        }
    }
}

}  // namespace
}  // namespace escort::render

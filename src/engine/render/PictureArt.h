#pragma once
// Pictures painted in code when a renderer starts, for sprites and fill images to show. The
// engine paints one of its own, "white": blank, for a sprite's colour to tint, and what a name
// nobody painted shows. Every other picture is the game's, registered here.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/RgbaImage.h"

namespace escort::render {

struct PictureArt {
    std::string name;
    RgbaImage image;  // premultiplied alpha, top row first
    // Texels at the left/right and bottom/top edges that keep their size when the picture is
    // stretched (nine-slice), so rounded corners stay round on any panel shape.
    glm::vec2 border{0.0f};

    bool operator==(const PictureArt&) const = default;
};

inline constexpr const char* blankPictureName = "white";

using PaintPictures = std::vector<PictureArt> (*)();

// Painters are run in the order they were registered and their pictures laid into the atlas in
// that order, so register them from one place: the atlas, and every frame drawn from it, then
// comes out the same whatever order the program was linked in. A picture whose name was painted
// before is left out.
bool registerPictures(PaintPictures paint);
const std::vector<PaintPictures>& registeredPictures();

// The blank picture and then every painter's, in order: the pictures a renderer starts with.
std::vector<PictureArt> paintPictures(const std::vector<PaintPictures>& painters = registeredPictures());

}  // namespace escort::render

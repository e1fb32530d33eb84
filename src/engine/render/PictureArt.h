#pragma once
// The game's UI pictures, painted in code when the renderer starts. Most are white or grey so
// that a sprite's colour tints them; the coin and the hand carry their own colours.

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
};

std::vector<PictureArt> paintPanelPictures();  // white, panel, button, bars, banner
std::vector<PictureArt> paintShapePictures();  // circle, ring, star, rays, glow, coin
// sound, vibration, gear, hand, skull, cross, and the signs' faces
std::vector<PictureArt> paintIconPictures();

}  // namespace escort::render

#pragma once
// The game's pictures, painted in code when the renderer starts. Most are white or grey so
// that a sprite's colour tints them; the coin, the hand and the signs' faces carry their own
// colours. Pictures.cpp registers them with the drawing, in this order.

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/PictureArt.h"
#include "engine/render/PicturePainter.h"

namespace escort::look {

// The words every picture of ours is painted in.
using glm::vec2;
using glm::vec4;
using render::PictureArt;
using render::PicturePainter;
namespace shape = render::shape;

std::vector<PictureArt> paintPanelPictures();  // panel, button, bars, banner
std::vector<PictureArt> paintShapePictures();  // circle, ring, star, rays, glow, coin
// sound, vibration, gear, hand, skull, cross, and the signs' faces
std::vector<PictureArt> paintIconPictures();

inline glm::vec4 grey(float value, float alpha = 1.0f)
{
    return {value, value, value, alpha};
}

}  // namespace escort::look

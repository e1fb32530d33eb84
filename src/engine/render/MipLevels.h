#pragma once
// The smaller levels of a texture's mipmap, worked out on the CPU: each texel the average of the
// four under it. The driver's own glGenerateMipmap would do the same through a blit, which a
// software driver must first compile, a good part of a window's start-up.

#include "engine/render/RgbaImage.h"

namespace escort::render {

// Half the size each way (at least 1), each texel the rounded mean of the 2x2 it covers; a side
// of one texel is averaged along the other alone. The atlas's sides are powers of two, so no odd
// row or column is ever left over.
RgbaImage halved(const RgbaImage& image);

// Uploads `image` and every smaller level down to 1x1 into the bound GL_TEXTURE_2D as RGBA8,
// its GL_TEXTURE_MAX_LEVEL set to the last of them.
void uploadWithMipmaps(const RgbaImage& image);

}  // namespace escort::render

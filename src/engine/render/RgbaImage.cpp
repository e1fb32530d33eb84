/*
 * Holds an 8-bit RGBA picture as one tightly packed byte array, saves it as a PNG and fills it
 * from the framebuffer. Pixel access does no range check, so x and y must lie inside the picture.
 */
#include "engine/render/RgbaImage.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/render/Gl.h"

namespace escort::render {

// Starts as transparent black. The cast comes first so that the product is worked out in size_t,
// not int.
RgbaImage::RgbaImage(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height * 4, 0)
{
}

glm::u8vec4 RgbaImage::at(int x, int y) const
{
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void RgbaImage::set(int x, int y, glm::u8vec4 colour)
{
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    pixels[i] = colour.x;
    pixels[i + 1] = colour.y;
    pixels[i + 2] = colour.z;
    pixels[i + 3] = colour.w;
}

bool RgbaImage::savePng(const std::string& path) const
{
    if (empty()) return false;
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

RgbaImage readFramebuffer(glm::ivec2 size)
{
    RgbaImage image(size.x, size.y);
    if (image.empty()) return image;
    // Asks for rows without padding, whatever alignment was set before, to match our layout.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL hands rows bottom first.
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> row(rowBytes);
    // Swaps rows from the outside in; with 5 rows it swaps 0 with 4 and 1 with 3, and row 2 stays.
    for (int top = 0, bottom = size.y - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* const a = image.pixels.data() + top * rowBytes;
        std::uint8_t* const b = image.pixels.data() + bottom * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return image;
}

}  // namespace escort::render

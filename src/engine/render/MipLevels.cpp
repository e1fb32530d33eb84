#include "engine/render/MipLevels.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/Gl.h"

namespace escort::render {

RgbaImage halved(const RgbaImage& image)
{
    RgbaImage half(std::max(image.width / 2, 1), std::max(image.height / 2, 1));
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    for (int y = 0; y < half.height; ++y) {
        // The clamp matters for a side of one texel: both rows are then row 0, counted twice,
        // which leaves the mean of the other direction.
        const std::uint8_t* top = image.pixels.data() + std::size_t(std::min(2 * y, image.height - 1)) * rowBytes;
        const std::uint8_t* bottom =
            image.pixels.data() + std::size_t(std::min(2 * y + 1, image.height - 1)) * rowBytes;
        std::uint8_t* out = half.pixels.data() + std::size_t(y) * std::size_t(half.width) * 4;
        for (int x = 0; x < half.width; ++x) {
            const std::size_t left = std::size_t(std::min(2 * x, image.width - 1)) * 4;
            const std::size_t right = std::size_t(std::min(2 * x + 1, image.width - 1)) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                const unsigned sum = unsigned(top[left + c]) + top[right + c] + bottom[left + c] + bottom[right + c];
                // Adding 2 rounds to nearest: a sum of 7 gives 9 / 4 = 2, where plain division
                // would give 1.
                out[std::size_t(x) * 4 + c] = std::uint8_t((sum + 2) / 4);
            }
        }
    }
    return half;
}

void uploadWithMipmaps(const RgbaImage& image)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Told how many levels are coming before the first, the driver makes room for all of them
    // at once. Otherwise Mesa makes room for the first alone, then, as the second arrives, for
    // all of them with the first copied across: for the UI atlas, 19 MB at once where 11 do.
    GLint last = 0;
    for (int w = image.width, h = image.height; w > 1 || h > 1; w = std::max(w / 2, 1), h = std::max(h / 2, 1)) ++last;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, last);
    glTexImage2D(
        GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    RgbaImage level;
    const RgbaImage* above = &image;
    for (GLint index = 1; above->width > 1 || above->height > 1; ++index) {
        level = halved(*above);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
            level.pixels.data());
        above = &level;
    }
}

}  // namespace escort::render

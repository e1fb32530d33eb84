#include "engine/render/AtlasBuilder.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace escort::render {
namespace {

// Each image is ringed by copies of its own edge texels, so filtering and the smaller mipmap
// levels never pull in a neighbour.
constexpr int padding = 4;

}  // namespace

std::size_t AtlasBuilder::add(RgbaImage image)
{
    images_.push_back(std::move(image));
    return images_.size() - 1;
}

bool AtlasBuilder::pack()
{
    constexpr std::array<glm::ivec2, 4> sizes{
        glm::ivec2(1024, 1024), glm::ivec2(2048, 1024), glm::ivec2(2048, 2048), glm::ivec2(4096, 4096)};
    for (const glm::ivec2 size : sizes) {
        std::vector<stbrp_rect> rects(images_.size());
        for (std::size_t i = 0; i < images_.size(); ++i) {
            rects[i].id = static_cast<int>(i);
            rects[i].w = images_[i].width + 2 * padding;
            rects[i].h = images_[i].height + 2 * padding;
        }
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(size.x));
        stbrp_context context;
        stbrp_init_target(&context, size.x, size.y, nodes.data(), static_cast<int>(nodes.size()));
        if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 0) continue;

        atlas_ = RgbaImage(size.x, size.y);
        placed_.assign(images_.size(), glm::ivec2(0));
        for (const stbrp_rect& rect : rects) {
            const RgbaImage& image = images_[static_cast<std::size_t>(rect.id)];
            const glm::ivec2 origin{rect.x + padding, rect.y + padding};
            placed_[static_cast<std::size_t>(rect.id)] = origin;
            for (int y = -padding; y < image.height + padding; ++y) {
                // The image's top row goes highest: atlas rows count up from v = 0.
                const std::uint8_t* from =
                    &image.pixels[std::size_t(std::clamp(y, 0, image.height - 1)) * image.width * 4];
                std::uint8_t* to = &atlas_.pixels[(std::size_t(origin.y + image.height - 1 - y) * atlas_.width +
                                                      std::size_t(origin.x - padding)) *
                    4];
                for (int x = 0; x < padding; ++x) std::memcpy(to + std::size_t(x) * 4, from, 4);
                std::memcpy(to + std::size_t(padding) * 4, from, std::size_t(image.width) * 4);
                for (int x = 0; x < padding; ++x)
                    std::memcpy(
                        to + std::size_t(padding + image.width + x) * 4, from + std::size_t(image.width - 1) * 4, 4);
            }
        }
        // Laid into the atlas, the images' own pixels are of no more use, and gone before the
        // driver takes its copy of the atlas: four megabytes off a window's peak.
        for (RgbaImage& image : images_) std::vector<std::uint8_t>().swap(image.pixels);
        return true;
    }
    return false;
}

void AtlasBuilder::releasePixels()
{
    // Swapping with an empty vector gives the memory back, which clear() would not.
    for (RgbaImage& image : images_) std::vector<std::uint8_t>().swap(image.pixels);
    std::vector<std::uint8_t>().swap(atlas_.pixels);
}

AtlasRegion AtlasBuilder::region(std::size_t handle) const
{
    // The origin already skips the border: at 4 in a 1024-wide atlas, a 64-texel image spans u
    // from 4/1024 to 68/1024.
    const glm::vec2 texel = 1.0f / glm::vec2(atlas_.width, atlas_.height);
    const glm::vec2 origin(placed_[handle]);
    const glm::vec2 size(images_[handle].width, images_[handle].height);
    return {origin * texel, (origin + size) * texel, texel};
}

}  // namespace escort::render

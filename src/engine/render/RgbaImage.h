#pragma once
// An 8-bit RGBA picture kept top row first, as image files and our eyes expect.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace escort::render {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4, row 0 at the top

    RgbaImage() = default;
    RgbaImage(int width, int height);

    bool empty() const { return width == 0 || height == 0; }
    bool operator==(const RgbaImage&) const = default;
    // x from the left, y from the top.
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::u8vec4 colour);

    // Writes a PNG; false (and nothing written) when the file cannot be made.
    bool savePng(const std::string& path) const;
};

// Reads the bound framebuffer's lower-left `size` pixels and turns them upright.
RgbaImage readFramebuffer(glm::ivec2 size);

}  // namespace escort::render

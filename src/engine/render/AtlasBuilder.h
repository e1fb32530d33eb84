#pragma once
// Packs the UI's pictures and letters into one texture, so a whole canvas draws from a single
// texture in one call.

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/RgbaImage.h"

namespace escort::render {

struct AtlasRegion {
    glm::vec2 uvMin{0.0f};  // the image's bottom-left corner
    glm::vec2 uvMax{0.0f};  // its top-right corner
    glm::vec2 texelSize{0.0f};  // one texel, in uv
};

class AtlasBuilder {
public:
    // Images are top row first; returns the handle that region() takes after pack().
    std::size_t add(RgbaImage image);
    // Places everything; false if it cannot fit the largest atlas we allow. Once placed, the
    // images' own pixels go (their sizes stay): they are in the atlas.
    bool pack();

    AtlasRegion region(std::size_t handle) const;
    // Row 0 is the texture's v = 0, ready to upload as it is.
    const RgbaImage& atlas() const { return atlas_; }
    // Once the atlas is uploaded its pixels are of no more use: they go (sizes and regions
    // stay), eight megabytes or more.
    void releasePixels();

private:
    std::vector<RgbaImage> images_;
    std::vector<glm::ivec2> placed_;  // bottom-left texel of each image
    RgbaImage atlas_;
};

}  // namespace escort::render

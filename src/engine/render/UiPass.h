#pragma once

#include <vector>

#include "engine/render/CanvasBatch.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlObject.h"
#include "engine/render/ShaderProgram.h"

namespace escort::render {

// Draws canvas quads from the UI atlas. The frame's quads for every canvas go up in one
// upload; each canvas then draws its slices of it.
class UiPass {
public:
    UiPass(GlslDialect dialect, const RgbaImage& atlas);

    void upload(const std::vector<UiVertex>& vertices);
    void draw(std::size_t firstQuad, std::size_t quadCount, const glm::mat4& projection, FrameStats& stats) const;

private:
    void ensureIndices(std::size_t quads);

    ShaderProgram program_;
    GlTexture atlas_;
    GlVertexArray vertexArray_;
    GlBuffer vertices_;
    GlBuffer indices_;
    std::size_t indexedQuads_ = 0;
    GLint projection_, atlasSampler_;
};

}  // namespace escort::render

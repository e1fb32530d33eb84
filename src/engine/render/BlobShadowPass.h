#pragma once

#include <vector>

#include "engine/render/BlobShadows.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlObject.h"
#include "engine/render/ShaderProgram.h"

namespace escort::render {

// Lays every blob shadow of the frame on the ground in one instanced call.
class BlobShadowPass {
public:
    explicit BlobShadowPass(GlslDialect dialect);

    void draw(const std::vector<BlobShadow>& shadows, const glm::mat4& viewProjection, const GroundShadows& ground,
        FrameStats& stats);

private:
    ShaderProgram program_;
    GlVertexArray vertexArray_;
    GlBuffer corners_;
    GlBuffer blobs_;
    GLint viewProjection_, groundHeight_, shadowColour_;
};

}  // namespace escort::render

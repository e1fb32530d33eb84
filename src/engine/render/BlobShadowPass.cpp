/*
 * Draws a list of blob shadows as instances of one four-cornered strip. The constructor records
 * the vertex layout once: attribute 0 steps through the corners, while attributes 1 and 2 move on
 * once per blob. Each draw() then only sets the uniforms, refills the instance buffer and issues
 * the call. A GL context must be current for both.
 */
#include "engine/render/BlobShadowPass.h"

#include <array>
#include <cstddef>

#include "engine/render/ShaderBodies.h"

namespace escort::render {
namespace {
const void* byteOffset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}
}  // namespace

BlobShadowPass::BlobShadowPass(GlslDialect dialect)
    : program_("blob shadow", dialect, shaders::blobShadowVertex, shaders::blobShadowFragment),
      vertexArray_(makeVertexArray()),
      corners_(makeBuffer()),
      blobs_(makeBuffer()),
      viewProjection_(program_.uniform("uViewProjection")),
      groundHeight_(program_.uniform("uGroundHeight")),
      shadowColour_(program_.uniform("uShadowColour"))
{
    constexpr std::array<float, 8> corners{-1, -1, 1, -1, -1, 1, 1, 1};  // a strip
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, corners_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, blobs_.get());
    glEnableVertexAttribArray(1);
    // Four floats read in one go: centre and radius, which lie side by side at the start of
    // BlobShadow. Reordering its fields would break this.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BlobShadow), byteOffset(0));
    // A divisor of 1 makes the value advance per instance instead of per corner.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(BlobShadow), byteOffset(offsetof(BlobShadow, strength)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

void BlobShadowPass::draw(const std::vector<BlobShadow>& shadows, const glm::mat4& viewProjection,
    const GroundShadows& ground, FrameStats& stats)
{
    if (shadows.empty()) return;
    program_.use();
    setUniform(viewProjection_, viewProjection);
    // A hair above the ground, on top of polygon offset, so the blobs never fight the road.
    setUniform(groundHeight_, ground.height + 0.005f);
    setUniform(shadowColour_, ground.colour);
    glBindVertexArray(vertexArray_.get());
    // The vertex array remembers which buffer each attribute reads, but not the GL_ARRAY_BUFFER
    // binding that glBufferData() writes to, so it is bound again here.
    glBindBuffer(GL_ARRAY_BUFFER, blobs_.get());
    glBufferData(
        GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(BlobShadow)), shadows.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
    ++stats.drawCalls;
    // Two triangles per strip: three shadows add one draw call and six triangles.
    stats.triangles += 2 * static_cast<std::int64_t>(shadows.size());
    stats.shadows += static_cast<int>(shadows.size());
}

}  // namespace escort::render

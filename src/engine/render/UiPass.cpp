/*
 * Draws quads of four vertices each from one atlas texture. The constructor records the vertex
 * layout and index buffer in a vertex array, upload replaces the vertices and grows the indices if
 * needed, and draw renders a range of quads from the last upload. Upload must therefore come
 * before the draws that use it. Blending is left as the caller set it, and the shader's output is
 * premultiplied.
 */
#include "engine/render/UiPass.h"

#include <cstddef>
#include <cstdint>

#include "engine/render/MipLevels.h"
#include "engine/render/ShaderBodies.h"

namespace escort::render {
namespace {
const void* byteOffset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}
}  // namespace

UiPass::UiPass(GlslDialect dialect, const RgbaImage& atlas)
    : program_("ui", dialect, shaders::uiVertex, shaders::uiFragment),
      atlas_(makeTexture()),
      vertexArray_(makeVertexArray()),
      vertices_(makeBuffer()),
      indices_(makeBuffer()),
      projection_(program_.uniform("uProjection")),
      atlasSampler_(program_.uniform("uAtlas"))
{
    glBindTexture(GL_TEXTURE_2D, atlas_.get());
    uploadWithMipmaps(atlas);
    // This filter samples between mip levels, so the texture needs the full chain uploaded above.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    constexpr GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Colours are bytes, normalised so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(offsetof(UiVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(offsetof(UiVertex, outline)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, shading)));
    // The vertex array remembers this binding, so it has to be made while the array is bound;
    // ensureIndices and draw both rely on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
    ensureIndices(1024);
    glBindVertexArray(0);
}

// Every quad uses the same two triangles; the index list only ever grows.
void UiPass::ensureIndices(std::size_t quads)
{
    if (quads <= indexedQuads_) return;
    // Capacity doubles, so 1500 quads after 1024 give 2048 and regrowth stays rare.
    std::size_t capacity = indexedQuads_ == 0 ? 1024 : indexedQuads_;
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
        // Quad 2 owns vertices 8 to 11 and gets 8, 9, 10 and 8, 10, 11, so corners must come in
        // order around the quad.
        const std::uint32_t v = q * 4;
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
        indices.data(), GL_STATIC_DRAW);
    indexedQuads_ = capacity;
}

void UiPass::upload(const std::vector<UiVertex>& vertices)
{
    // Must come before ensureIndices, which writes to the index buffer of whichever vertex array
    // is bound.
    glBindVertexArray(vertexArray_.get());
    ensureIndices(vertices.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBufferData(
        GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);
}

void UiPass::draw(std::size_t firstQuad, std::size_t quadCount, const glm::mat4& projection, FrameStats& stats) const
{
    if (quadCount == 0) return;
    program_.use();
    setUniform(projection_, projection);
    setUniform(atlasSampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.get());
    glBindVertexArray(vertexArray_.get());
    // The offset is in bytes: starting at quad 10 skips 60 indices, or 240 bytes. The range must
    // lie within the uploaded quads.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT,
        byteOffset(firstQuad * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += 2 * static_cast<std::int64_t>(quadCount);
    stats.quads += static_cast<int>(quadCount);
}

}  // namespace escort::render

/*
 * Uploads each mesh kind at each of its detail levels once, then draws runs of instances from
 * them. The constructor records the per-vertex layout in a vertex array for each mesh and switches
 * on the per-instance slots, but leaves those without a source. Each draw points them at its own
 * run in the caller's instance buffer, so that buffer must already hold InstanceGpu records. Both
 * steps need a current GL context.
 */
#include "engine/render/MeshBank.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/render/InstanceBatch.h"
#include "engine/render/MeshGeometry.h"

namespace escort::render {
namespace {

constexpr GLuint positionSlot = 0;
constexpr GLuint normalSlot = 1;
constexpr GLuint modelSlot = 2;  // four columns: 2..5
constexpr GLuint normalMatrixSlot = 6;  // three columns: 6..8
constexpr GLuint colourSlot = 9;
constexpr GLuint glowSlot = 10;

// With a buffer bound, GL takes the attribute's pointer argument as a byte offset into it.
const void* byteOffset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

MeshBank::MeshBank()
{
    for (std::size_t kind = 0; kind < meshKindCount; ++kind) {
        for (int detail = 0; detail < detailLevelsOf(static_cast<MeshKind>(kind)); ++detail) {
            const MeshGeometry geometry = buildDrawnMesh(static_cast<MeshKind>(kind), detail);
            GpuMesh& mesh = meshes_[kind][std::size_t(detail)];
            mesh.vertexArray = makeVertexArray();
            mesh.vertices = makeBuffer();
            mesh.indices = makeBuffer();
            mesh.indexCount = static_cast<GLsizei>(geometry.indices.size());

            // Bound first, because the attribute settings and the index buffer binding below are
            // stored in whichever vertex array is bound.
            glBindVertexArray(mesh.vertexArray.get());
            glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.get());
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
                geometry.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(positionSlot);
            glVertexAttribPointer(
                positionSlot, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(normalSlot);
            glVertexAttribPointer(
                normalSlot, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, normal)));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.get());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)), geometry.indices.data(),
                GL_STATIC_DRAW);
            for (GLuint slot = modelSlot; slot <= glowSlot; ++slot) {
                glEnableVertexAttribArray(slot);
                // A divisor of 1 moves these slots on once per instance instead of once per
                // vertex.
                glVertexAttribDivisor(slot, 1);
            }
        }
    }
    // Unbound so that a later index buffer binding cannot replace the last mesh's.
    glBindVertexArray(0);
}

const MeshBank::GpuMesh& MeshBank::mesh(MeshKind kind, int detail) const
{
    // The flat shapes have only their one level.
    const int level = std::clamp(detail, 0, detailLevelsOf(kind) - 1);
    return meshes_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(level)];
}

std::int64_t MeshBank::draw(MeshKind kind, int detail, GLuint instances, std::size_t first, std::size_t count) const
{
    if (count == 0) return 0;
    const GpuMesh& mesh = this->mesh(kind, detail);
    glBindVertexArray(mesh.vertexArray.get());
    // Must be bound before the pointers below are set, as each one captures the buffer bound at
    // that moment.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // GLES 3.0 has no base instance, so the run's start goes into the attribute offsets.
    const std::size_t base = first * sizeof(InstanceGpu);
    constexpr GLsizei stride = sizeof(InstanceGpu);
    // A slot holds at most four floats, so a matrix takes one per column. Records are 120 bytes,
    // so for a run starting at instance 3, column 2 of the model matrix begins at 3 * 120 + 2 * 16
    // = 392.
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(modelSlot + column, 4, GL_FLOAT, GL_FALSE, stride,
            byteOffset(base + offsetof(InstanceGpu, model) + column * 16));
    }
    // Columns of a mat3 are three packed floats, hence steps of 12 bytes and not 16.
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(normalMatrixSlot + column, 3, GL_FLOAT, GL_FALSE, stride,
            byteOffset(base + offsetof(InstanceGpu, normalMatrix) + column * 12));
    }
    glVertexAttribPointer(colourSlot, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(InstanceGpu, colour)));
    glVertexAttribPointer(glowSlot, 1, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(InstanceGpu, glow)));
    // The null pointer is offset 0 in the mesh's own index buffer, and the type must match the
    // 16-bit indices uploaded above.
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    // Triangles drawn over the whole run: 36 indices and 10 instances give 120.
    return static_cast<std::int64_t>(mesh.indexCount / 3) * static_cast<std::int64_t>(count);
}

}  // namespace escort::render

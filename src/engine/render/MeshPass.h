#pragma once
// Draws instance runs with the lit mesh shader, for the world camera or a canvas's view.

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FrameStats.h"
#include "engine/render/InstanceBatch.h"
#include "engine/render/MeshBank.h"
#include "engine/render/ShaderProgram.h"

namespace escort::render {

struct MeshView {
    glm::mat4 viewProjection{1.0f};
    glm::vec4 viewer{0.0f, 0.0f, -1.0f, 0.0f};  // eye (w = 1) or direction towards it (w = 0)
    glm::vec3 fogColour{1.0f};
    glm::vec2 fogRange{1e9f, 2e9f};
};

class MeshPass {
public:
    explicit MeshPass(GlslDialect dialect);

    // Binds the program and everything that stays the same for a view.
    void begin(const MeshView& view, const Light& light, glm::vec3 lightDirection) const;
    void draw(const std::vector<InstanceRun>& runs, GLuint instances, bool transparent, FrameStats& stats) const;

private:
    ShaderProgram program_;
    MeshBank meshes_;
    GLint viewProjection_, lightDirection_, lightColour_, ambient_, skyColour_, groundColour_, rim_, viewer_,
        fogColour_, fogRange_, transparent_;
};

}  // namespace escort::render

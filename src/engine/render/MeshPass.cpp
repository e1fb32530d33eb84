/*
 * Feeds the lit mesh shader. The constructor looks up the uniform locations once, begin() binds
 * the program and writes what a view shares, and draw() then issues one instanced call per run
 * through the mesh bank. begin() has to come before draw(), and one begin() can serve several
 * draw() calls, such as opaque runs followed by transparent ones.
 */
#include "engine/render/MeshPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/ShaderBodies.h"

namespace escort::render {

// program_ is declared ahead of the locations in the class, so it is already built when they are
// looked up; keep that order.
MeshPass::MeshPass(GlslDialect dialect)
    : program_("mesh", dialect, shaders::meshVertex, shaders::meshFragment),
      viewProjection_(program_.uniform("uViewProjection")),
      lightDirection_(program_.uniform("uLightDirection")),
      lightColour_(program_.uniform("uLightColour")),
      ambient_(program_.uniform("uAmbient")),
      skyColour_(program_.uniform("uSkyColour")),
      groundColour_(program_.uniform("uGroundColour")),
      rim_(program_.uniform("uRim")),
      viewer_(program_.uniform("uViewer")),
      fogColour_(program_.uniform("uFogColour")),
      fogRange_(program_.uniform("uFogRange")),
      transparent_(program_.uniform("uTransparent"))
{
}

void MeshPass::begin(const MeshView& view, const Light& light, glm::vec3 lightDirection) const
{
    program_.use();
    setUniform(viewProjection_, view.viewProjection);
    // The direction must not have zero length, as normalising it would divide by zero.
    setUniform(lightDirection_, glm::normalize(lightDirection));
    setUniform(lightColour_, light.colour);
    setUniform(ambient_, light.ambient);
    setUniform(skyColour_, light.skyColour);
    setUniform(groundColour_, light.groundColour);
    setUniform(rim_, light.rim);
    setUniform(viewer_, view.viewer);
    setUniform(fogColour_, view.fogColour);
    glUniform2fv(fogRange_, 1, glm::value_ptr(view.fogRange));
}

void MeshPass::draw(const std::vector<InstanceRun>& runs, GLuint instances, bool transparent, FrameStats& stats) const
{
    // Written to whichever program is bound, hence the need for begin() first.
    setUniform(transparent_, transparent ? 1.0f : 0.0f);
    for (const InstanceRun& run : runs) {
        stats.triangles += meshes_.draw(run.kind, run.detail, instances, run.first, run.count);
        stats.instances += static_cast<int>(run.count);
        ++stats.drawCalls;
    }
}

}  // namespace escort::render

#pragma once
// What the camera can see: the six sides of its view, so that shapes wholly outside it (the
// road behind the camera, towers passed, trees off to the side) are left out of the frame.

#include <array>
#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace escort::render {

class ViewVolume {
public:
    // From a view-projection whose clip space runs -w..w on every axis (OpenGL's).
    explicit ViewVolume(const glm::mat4& viewProjection);

    // False only when the shape's world-aligned box lies wholly outside one side: a shape
    // across a corner may still be drawn, never one in sight left out.
    bool sees(MeshKind kind, const glm::mat4& model) const;

private:
    std::array<glm::vec4, 6> sides_;  // inward normal, offset
};

}  // namespace escort::render

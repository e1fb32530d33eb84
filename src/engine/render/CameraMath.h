#pragma once
// Matrices for the world camera and for canvas space, shared by the renderer and by whoever
// needs to turn a tap into a world ray or a canvas position.

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace escort::render {

// Canvas units up a 9:16 screen, or any wider one.
inline constexpr float canvasHeight = 100.0f;

// The camera sits at its position and looks along its own +z (left-handed, y up).
glm::mat4 viewMatrix(const Camera& camera);
glm::mat4 projectionMatrix(const Camera& camera, float aspect);

// Canvas units across and up the screen for a framebuffer of this size (56.25 x 100 at 9:16;
// engine/ui/CanvasSpace.h says how other shapes grow).
glm::vec2 canvasSize(glm::ivec2 framebufferSize);
// Orthographic view of canvas space: the origin in the middle of the screen, +z into it.
glm::mat4 canvasProjection(glm::ivec2 framebufferSize);
// Framebuffer pixels (origin top-left, y down, as input events give them) to canvas units.
glm::vec2 screenToCanvas(glm::vec2 pixel, glm::ivec2 framebufferSize);

}  // namespace escort::render

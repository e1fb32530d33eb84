/*
 * Builds the view and projection matrices for the world camera and for canvas space, all
 * left-handed and with OpenGL's depth range of -1 to 1. The canvas size and tap conversion are
 * handed on to engine/ui/CanvasSpace.h, so that both layers agree.
 */
#include "engine/render/CameraMath.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/CanvasSpace.h"

namespace escort::render {
namespace {
// Canvas models may stand this far in front of and behind the canvas plane.
constexpr float canvasDepth = 500.0f;
}  // namespace

glm::mat4 viewMatrix(const Camera& camera)
{
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(glm::normalize(camera.rotation));
    return glm::inverse(pose);
}

glm::mat4 projectionMatrix(const Camera& camera, float aspect)
{
    return glm::perspectiveLH_NO(glm::radians(camera.verticalFovDegrees), aspect, camera.nearPlane, camera.farPlane);
}

glm::vec2 canvasSize(glm::ivec2 framebufferSize)
{
    // The qualifier matters: a bare name would find this namespace's own function.
    return escort::canvasSize(glm::vec2(framebufferSize));
}

glm::mat4 canvasProjection(glm::ivec2 framebufferSize)
{
    // A 56.25 x 100 canvas runs from -28.125 to 28.125 across and from -50 to 50 up.
    const glm::vec2 half = canvasSize(framebufferSize) * 0.5f;
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, -canvasDepth, canvasDepth);
}

glm::vec2 screenToCanvas(glm::vec2 pixel, glm::ivec2 framebufferSize)
{
    return escort::screenToCanvas(pixel, glm::vec2(framebufferSize));
}

}  // namespace escort::render

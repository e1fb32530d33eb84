#pragma once
// The colliders of the running scene as lines on the screen, as the camera sees them: solid
// ones and trigger boxes apart, for the debug overlay to draw over the scene.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace escort {
class Engine;
}

namespace escort::debug {

struct ScreenLine {
    glm::vec2 from{0.0f}, to{0.0f};  // framebuffer pixels, origin top left
    bool trigger = false;
};

// Every enabled collider of an active object. A line that reaches behind the camera is left out.
std::vector<ScreenLine> colliderOutlines(const Engine& engine, const render::Camera& camera, glm::ivec2 framebuffer);

}  // namespace escort::debug

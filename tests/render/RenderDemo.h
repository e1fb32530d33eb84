#pragma once
// A sample frame of the game's look, laid out by hand as a draw list: the squad walking the
// road under its dome, a few enemies and coins, and the HUD. The renderer test's own scene.

#include <glm/glm.hpp>
#include <string>

#include "engine/render/DrawList.h"

namespace escort::render::testing {

// Fills `frame` with the sample scene laid out for a framebuffer of `size`.
void buildDemoScene(DrawList& frame, glm::ivec2 size);

// Draws the sample scene headless at width x height and writes it to a PNG. False when the
// file cannot be written; throws GraphicsUnavailable when no GL context can be made.
bool renderDemoFrame(const std::string& path, int width, int height);

}  // namespace escort::render::testing

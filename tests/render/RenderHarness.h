#pragma once
// A headless window and renderer shared by a test program, plus helpers that read pixels back
// as colours. Tests skip, saying why, when this machine can make no GL context.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace escort::render::testing {

inline constexpr glm::ivec2 frameSize{270, 480};  // 9:16, 4.8 pixels per canvas unit

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // Draws the frame and reads it back, upright.
    RgbaImage draw(const DrawList& frame);
    const FrameStats& stats() const { return renderer_->lastFrameStats(); }
    Renderer& renderer() { return *renderer_; }

    // One context for the whole program: made on first use, gone at exit.
    static inline std::unique_ptr<platform::Window> window_;
    static inline std::unique_ptr<Renderer> renderer_;
    static inline std::string unavailable_;
};

// A frame with nothing in it but a known clear colour (no fog, no shadows).
DrawList emptyFrame(glm::vec4 clear = {0.0f, 0.0f, 1.0f, 1.0f});
// Flat lighting: a surface facing the camera shows exactly its own colour.
void useFlatLight(DrawList& frame);

glm::vec4 pixel(const RgbaImage& image, int x, int y);
// Canvas units (origin mid-screen, y up) to the pixel they fall on.
glm::vec4 canvasPixel(const RgbaImage& image, glm::vec2 canvas);
bool near(glm::vec4 actual, glm::vec4 expected, float tolerance = 0.04f);
// How many pixels in the canvas-space box are within tolerance of the colour.
int countNear(
    const RgbaImage& image, glm::vec2 canvasMin, glm::vec2 canvasMax, glm::vec4 colour, float tolerance = 0.1f);

glm::mat4 canvasRect(glm::vec2 centre, glm::vec2 size, float z = 0.0f);

}  // namespace escort::render::testing

// Prints colours readably in failure messages.
namespace glm {
void PrintTo(const vec4& colour, std::ostream* os);
}

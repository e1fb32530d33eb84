/*
 * Keeps one headless window and renderer for the tests built on RenderTest, and supplies frames,
 * matrices and pixel checks for them. Suite set-up makes the pair or records why it could not,
 * SetUp skips or makes the context current, and draw then renders a list and returns its pixels.
 * The pixel helpers map canvas units onto image rows, which count downwards, and compare colours
 * in the range 0 to 1.
 */
#include "RenderHarness.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/render/CameraMath.h"

namespace escort::render::testing {

void RenderTest::SetUpTestSuite()
{
    // GoogleTest calls this once per suite, but the members are shared by them all. A pair already
    // made is kept, and a recorded failure is not tried again.
    if (renderer_ || !unavailable_.empty()) return;
    try {
        platform::WindowSettings settings;
        settings.headless = true;
        settings.size = frameSize;
        window_ = std::make_unique<platform::Window>(settings);
        renderer_ = std::make_unique<Renderer>();
    } catch (const platform::GraphicsUnavailable& error) {
        unavailable_ = error.what();
    }
}

void RenderTest::SetUp()
{
    // Tests the renderer, which is made last, so a failure in either constructor leads here. The
    // skip returns from SetUp and the test body does not run, so draw may use both pointers
    // unchecked.
    if (!renderer_) GTEST_SKIP() << "no GL context on this machine: " << unavailable_;
    window_->makeCurrent();
}

RgbaImage RenderTest::draw(const DrawList& frame)
{
    renderer_->drawFrame(frame, window_->drawableSize());
    return window_->readPixels();
}

DrawList emptyFrame(glm::vec4 clear)
{
    DrawList frame;
    frame.camera.clearColour = clear;
    frame.shadows.strength = 0.0f;
    return frame;
}

void useFlatLight(DrawList& frame)
{
    frame.light.ambient = 1.0f;
    frame.light.skyColour = glm::vec3(1.0f);
    frame.light.groundColour = glm::vec3(1.0f);
    frame.light.rim = 0.0f;
    // Light travelling towards the camera: no highlight on faces that look at it.
    frame.light.direction = glm::vec3(0.0f, 0.0f, -1.0f);
}

glm::vec4 pixel(const RgbaImage& image, int x, int y)
{
    // Points outside the image read the nearest edge pixel, so a misplaced coordinate gives a
    // border colour and no error.
    return glm::vec4(image.at(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1))) / 255.0f;
}

glm::vec4 canvasPixel(const RgbaImage& image, glm::vec2 canvas)
{
    // At 480 pixels high the scale is 4.8, so canvas (10, 20) falls on x = 48 + 135 = 183 and y =
    // 240 - 96 = 144.
    const float scale = static_cast<float>(image.height) / canvasHeight;
    const int x = static_cast<int>(std::floor(canvas.x * scale + 0.5f * image.width));
    const int y = static_cast<int>(std::floor(0.5f * image.height - canvas.y * scale));
    return pixel(image, x, y);
}

bool near(glm::vec4 actual, glm::vec4 expected, float tolerance)
{
    const glm::vec4 d = glm::abs(actual - expected);
    // The worst channel decides, alpha included.
    return std::max({d.x, d.y, d.z, d.w}) <= tolerance;
}

int countNear(const RgbaImage& image, glm::vec2 canvasMin, glm::vec2 canvasMax, glm::vec4 colour, float tolerance)
{
    const float scale = static_cast<float>(image.height) / canvasHeight;
    const int x0 = std::max(0, static_cast<int>(canvasMin.x * scale + 0.5f * image.width));
    const int x1 = std::min(image.width, static_cast<int>(canvasMax.x * scale + 0.5f * image.width));
    // The y axis flips, so the box's upper edge gives the first row. Ends are exclusive: a box
    // from (-5, -5) to (5, 5) at 4.8 pixels a unit covers 48 x 48 pixels. Parts outside the image
    // are cut off, and a box wholly outside counts 0.
    const int y0 = std::max(0, static_cast<int>(0.5f * image.height - canvasMax.y * scale));
    const int y1 = std::min(image.height, static_cast<int>(0.5f * image.height - canvasMin.y * scale));
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += near(pixel(image, x, y), colour, tolerance) ? 1 : 0;
    }
    return count;
}

glm::mat4 canvasRect(glm::vec2 centre, glm::vec2 size, float z)
{
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(centre, z)), glm::vec3(size, 1.0f));
}

}  // namespace escort::render::testing

namespace glm {
// It lives in namespace glm because GoogleTest finds PrintTo by the namespace of the argument's
// type.
void PrintTo(const vec4& colour, std::ostream* os)
{
    *os << "rgba(" << colour.x << ", " << colour.y << ", " << colour.z << ", " << colour.w << ")";
}
}  // namespace glm

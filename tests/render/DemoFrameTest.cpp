// The sample frame: the whole renderer at once, as cheap as the game needs it.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "RenderDemo.h"
#include "RenderHarness.h"

namespace escort::render::testing {
namespace {

using DemoFrame = RenderTest;

TEST_F(DemoFrame, ManyInstancesFewDrawsAndTheHudOnTop)
{
    DrawList frame;
    buildDemoScene(frame, frameSize);
    const RgbaImage image = draw(frame);
    EXPECT_GT(stats().instances, 100);
    // One call per shape, a kind at a level of detail, in each pass; the shadows; the HUD.
    EXPECT_LE(stats().drawCalls, 20);
    EXPECT_GT(stats().shadows, 20);
    // The play button's green sits near the bottom of the screen.
    EXPECT_GT(countNear(image, {-10, -40}, {10, -36}, {0.30f, 0.80f, 0.25f, 1.0f}, 0.12f), 20);
}

TEST_F(DemoFrame, WritesAPng)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("escort-demo-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderDemoFrame(path.string(), 90, 160));
    window_->makeCurrent();  // the demo made and dropped its own context
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
    EXPECT_FALSE(RgbaImage(4, 4).savePng("/nonexistent-folder/frame.png"));
}

}  // namespace
}  // namespace escort::render::testing

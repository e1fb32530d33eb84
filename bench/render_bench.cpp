// CPU cost of building and submitting one game frame headless: 700 mesh instances, 50 sprites
// and 10 labels. Reports the draw calls the frame took alongside the time.

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/CameraMath.h"
#include "engine/render/CanvasBatch.h"
#include "engine/render/InstanceBatch.h"
#include "engine/render/Renderer.h"

namespace {

using namespace escort::render;

// Works only from the loop indices, so equal counts give the same frame on every call and
// iterations can be compared. Both benchmarks call it inside their timed loop, so its cost is part
// of their figures.
void fillFrame(DrawList& frame, int instances, int sprites, int texts)
{
    frame.clear();
    frame.camera.position = {0, 10, -10};
    frame.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -0.6f, 1)), glm::vec3(0, 1, 0));
    constexpr MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder};
    for (int i = 0; i < instances; ++i) {
        // Rows of 24 along x, one unit apart: instance 50 stands at x = 50 % 24 - 12 = -10 and z =
        // 50 / 24 = 2. With 700 instances the last row, z = 29, holds only four.
        const glm::vec3 at{static_cast<float>(i % 24) - 12.0f, 0.5f, static_cast<float>(i / 24)};
        // One instance in 50 is translucent, 14 of 700. Their indices are all even, so they are
        // only boxes and capsules.
        const float alpha = i % 50 == 0 ? 0.4f : 1.0f;
        frame.meshes.push_back({kinds[i % 4], glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(0.6f)),
            {0.3f, 0.6f, 1.0f, alpha}, i % 2 == 0});
    }
    // The list is reused between iterations, so a canvas is added only when it has none.
    if (frame.canvases.empty()) frame.canvases.resize(1);
    Canvas& hud = frame.canvases[0];
    constexpr const char* pictures[] = {"panel", "button", "coin", "icon_gear", "circle"};
    for (int i = 0; i < sprites; ++i) {
        // Five columns 10 apart and rows 9 apart leave gaps between sprites of 8 by 6; 50 sprites
        // fill ten rows, from y = -40 to 41.
        const glm::vec2 at{static_cast<float>(i % 5) * 10.0f - 20.0f, static_cast<float>(i / 5) * 9.0f - 40.0f};
        // The picture repeats every 5 sprites and the last value every 3, so each picture is
        // paired with 0, 1 and 2 over 15 sprites.
        hud.sprites.push_back({glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(at, 0)), glm::vec3(8, 6, 1)),
            pictures[i % 5], {1, 1, 1, 1}, i % 3});
    }
    for (int i = 0; i < texts; ++i) {
        TextLabel label;
        label.text = "Coins " + std::to_string(1250 + i);
        label.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 40.0f - 8.0f * i, 0));
        label.height = 5.0f;
        label.outlineColour = {0, 0, 0, 1};
        label.outlineWidth = 0.06f;
        label.sortingOrder = 5;
        hud.texts.push_back(label);
    }
}

void BM_BuildAndSubmitFrame(benchmark::State& state)
{
    escort::platform::WindowSettings settings;
    settings.headless = true;
    settings.size = {540, 960};
    std::unique_ptr<escort::platform::Window> window;
    try {
        window = std::make_unique<escort::platform::Window>(settings);
    } catch (const escort::platform::GraphicsUnavailable& error) {
        state.SkipWithError(error.what());
        return;
    }
    // Made after the window, whose graphics context it needs, and so destroyed before it.
    Renderer renderer;
    DrawList frame;
    for (auto _ : state) {
        fillFrame(frame, 700, 50, 10);
        renderer.drawFrame(frame, window->drawableSize());
    }
    // Let the GPU finish outside the timed loop; we measure what the CPU spends per frame.
    glFinish();
    // These are the last frame's figures, which stand for every frame since each is filled alike.
    const FrameStats& stats = renderer.lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["quads"] = stats.quads;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_BuildAndSubmitFrame)->Unit(benchmark::kMicrosecond);

// Our own share of the above, without the driver: grouping instances and laying out the HUD.
void BM_BatchFrameOnCpu(benchmark::State& state)
{
    const UiAtlas atlas;
    InstanceBatcher instances;
    CanvasBatcher canvas(atlas);
    std::vector<InstanceGpu> gpu;
    CanvasQuads quads;
    DrawList frame;
    for (auto _ : state) {
        fillFrame(frame, 700, 50, 10);
        // Emptying the vector keeps its capacity, so later iterations need not grow it again.
        gpu.clear();
        instances.build(frame.meshes, cameraLens(frame.camera, 960), nullptr, gpu);
        canvas.build(frame.canvases[0], quads);
        benchmark::DoNotOptimize(gpu.data());
        benchmark::DoNotOptimize(quads.vertices.data());
    }
    state.counters["quads"] = static_cast<double>(quads.quadCount());
}
BENCHMARK(BM_BatchFrameOnCpu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Times the two halves of showing a frame: building the draw list on the CPU, and drawing it
 * through the driver. While recording is off, draw just advances the view, so the animations stay
 * in step when timing begins. The window and renderer exist only if drawEvery is above 0.
 */
#include "TimedDrawer.h"

#include <algorithm>

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"

namespace escort::bench {

TimedDrawer::TimedDrawer(glm::ivec2 size, int drawEvery) : size_(size), drawEvery_(drawEvery)
{
    if (drawEvery_ <= 0) return;
    platform::WindowSettings settings;
    settings.headless = true;
    settings.size = size;
    settings.vsync = false;
    window_ = std::make_unique<platform::Window>(settings);
    renderer_ = std::make_unique<render::Renderer>();
    size_ = window_->drawableSize();
}

TimedDrawer::~TimedDrawer() = default;

void TimedDrawer::draw(Engine& engine)
{
    render::ViewSettings settings;
    settings.framebufferSize = size_;
    settings.frameSeconds = engine.clock().frameTime();
    if (!recording_) {
        view_.advance(engine, settings);
        return;
    }
    const Stopwatch building;
    view_.build(engine, settings, frame_);
    build_.add(building);
    // The null test comes first, so with a drawEvery of 0 the remainder is never worked out. With
    // 3, recorded frames 0, 3, 6 and so on are drawn.
    if (renderer_ == nullptr || frames_++ % drawEvery_ != 0) return;

    // The driver's threads do the drawing: only the wall clock sees it.
    const Stopwatch drawing;
    renderer_->drawFrame(frame_, size_);
    // GL calls may return before the work is done; waiting here puts it inside the measured time.
    glFinish();
    drawn_.add(drawing);
    const render::FrameStats& stats = renderer_->lastFrameStats();
    most_.drawCalls = std::max(most_.drawCalls, stats.drawCalls);
    most_.triangles = std::max(most_.triangles, stats.triangles);
    most_.instances = std::max(most_.instances, stats.instances);
    most_.shadows = std::max(most_.shadows, stats.shadows);
    most_.quads = std::max(most_.quads, stats.quads);
}

}  // namespace escort::bench

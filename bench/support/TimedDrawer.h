#pragma once

// Draws the frames of a moment as the game's window would, and times the parts: building the
// frame's draw list from the scene (CPU only), and, on the frames asked for, drawing it into an
// offscreen 1080x1920 frame and waiting for the driver to finish. Here the driver is Mesa's
// software renderer, so the second figure says how one frame compares with another, not how a
// phone's GPU would take it.
#include <memory>

#include <glm/glm.hpp>

#include "FrameTimes.h"
#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameStats.h"
#include "engine/render/SceneView.h"

namespace escort::render {
class Renderer;
}  // namespace escort::render
namespace escort::platform {
class Window;
}  // namespace escort::platform

namespace escort::bench {

class TimedDrawer final : public FrameDrawer {
public:
    // `drawEvery`: one frame in so many is drawn through the driver (0: none, no context made).
    // Throws platform::GraphicsUnavailable when a driver is wanted and none can be had.
    TimedDrawer(glm::ivec2 size, int drawEvery);
    ~TimedDrawer() override;

    void draw(Engine& engine) override;
    // Off, frames only move the animations on, untimed: the lead up to a moment.
    void setRecording(bool recording) noexcept { recording_ = recording; }

    FrameTimes& buildTimes() noexcept { return build_; }
    FrameTimes& drawTimes() noexcept { return drawn_; }
    // The most any frame drawn through the driver took.
    const render::FrameStats& mostStats() const noexcept { return most_; }

private:
    glm::ivec2 size_;
    int drawEvery_;
    int frames_ = 0;
    bool recording_ = true;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<render::Renderer> renderer_;
    render::SceneView view_;
    render::DrawList frame_;
    FrameTimes build_;
    FrameTimes drawn_;
    render::FrameStats most_;
};

}  // namespace escort::bench

#pragma once
// The look inside (F3): the frame's times and a graph of the last seconds, what the engine
// holds (objects, bodies awake, routines pending) and what the drawing cost (draw calls,
// triangles), the colliders and trigger boxes drawn over the scene, and the object tree with
// the picked object's fields. The designer's live-edit messages show with it or without it.
// Drawn with Dear ImGui over the frame the renderer drew, into the same framebuffer; made only
// when first wanted, so a play that never asks for it never pays for it.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/debug/EngineCounts.h"
#include "engine/debug/FrameTimes.h"
#include "engine/debug/ObjectTreePanel.h"
#include "engine/platform/WindowEvent.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlslDialect.h"

struct ImGuiContext;

namespace escort::debug {

// What one overlay frame shows besides the engine itself.
struct OverlayFrame {
    glm::ivec2 framebuffer{1};
    float pixelsPerPoint = 1.0f;  // the drawable's pixels per window unit
    double seconds = 1.0 / 60.0;  // since the last overlay frame
    const render::DrawList* drawn = nullptr;  // the frame just drawn: its camera
    render::FrameStats drawing;  // what drawing it cost
    std::vector<std::string> problems;  // the live edits' messages
};

class Overlay {
public:
    explicit Overlay(render::GlslDialect dialect);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    bool shown() const noexcept { return shown_; }
    void setShown(bool shown) noexcept { shown_ = shown; }
    void toggle() noexcept { shown_ = !shown_; }

    // A pointer event for the panels. True when it is theirs: a press on a panel, and what
    // that finger does until it is lifted, does not reach the game.
    bool take(const platform::WindowEvent& event);

    void addFrameTime(FrameTime time) { times_.add(time); }
    // Over what is drawn in the current framebuffer.
    void draw(Engine& engine, const OverlayFrame& frame);

    // What the last frame showed, as data.
    const EngineCounts& lastCounts() const noexcept { return counts_; }
    std::size_t lastOutlines() const noexcept { return outlines_; }

private:
    void layOut(Engine& engine, const OverlayFrame& frame);
    void drawPanels(Engine& engine, const OverlayFrame& frame);
    void drawProblems(const OverlayFrame& frame);
    bool onPanel(glm::vec2 point) const;

    ImGuiContext* context_ = nullptr;
    bool shown_ = false;
    bool fingerOnPanel_ = false;
    bool releaseAfterFrame_ = false;
    bool drawnLast_ = false;  // the last frame showed it
    std::vector<glm::vec4> panels_;  // where the panels were last drawn: x0, y0, x1, y1
    FrameTimes times_;
    EngineCounts counts_;
    std::size_t outlines_ = 0;
    ObjectTreePanel treePanel_;
};

}  // namespace escort::debug

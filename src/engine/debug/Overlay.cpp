/*
 * Runs the debug overlay in an ImGui context of its own. Window events are written into that
 * context as they arrive, and each draw lays out the panels, renders them and records their
 * rectangles. Those rectangles decide whether a later press belongs to the overlay or to the game,
 * so a press is tested against the layout last drawn. Reported problems are drawn even while the
 * overlay is hidden.
 */
#include "engine/debug/Overlay.h"

#include <algorithm>
#include <cstdio>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/Engine.h"
#include "engine/debug/ColliderOutlines.h"

namespace escort::debug {

namespace {

constexpr ImU32 kSolidLine = IM_COL32(80, 255, 120, 200);
constexpr ImU32 kTriggerLine = IM_COL32(255, 200, 40, 220);
constexpr ImGuiWindowFlags kPanel =
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoSavedSettings;

const char* versionLine(render::GlslDialect dialect)
{
    return dialect == render::GlslDialect::Es300 ? "#version 300 es" : "#version 330 core";
}

// Where the current ImGui window lies: x0, y0, x1, y1.
glm::vec4 currentWindowRect()
{
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    return {at.x, at.y, at.x + size.x, at.y + size.y};
}

}  // namespace

// The OpenGL backend keeps its state in the current context, so the new one must be current before
// the backend starts. The context that was current before is put back afterwards.
Overlay::Overlay(render::GlslDialect dialect)
{
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 3.0f;
    ImGui_ImplOpenGL3_Init(versionLine(dialect));
    ImGui::SetCurrentContext(previous);
}

// The backend shuts down through the current context, so that comes before the context is
// destroyed.
Overlay::~Overlay()
{
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

// Left and top edges count as inside, right and bottom do not: a panel from 6 to 106 takes 6 but
// not 106.
bool Overlay::onPanel(glm::vec2 p) const
{
    return std::any_of(panels_.begin(), panels_.end(),
        [&](const glm::vec4& r) { return p.x >= r.x && p.x < r.z && p.y >= r.y && p.y < r.w; });
}

// Returns true when the overlay keeps the event for itself. A press that begins on a panel owns
// the moves and the release that follow, even if the pointer leaves the panel.
bool Overlay::take(const platform::WindowEvent& event)
{
    if (!shown_) return false;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case platform::WindowEventType::PointerDown:
        io.MousePos = ImVec2(event.position.x, event.position.y);
        if (event.button == 0 && onPanel(event.position)) {
            fingerOnPanel_ = true;
            io.MouseDown[0] = true;
        }
        return fingerOnPanel_;
    case platform::WindowEventType::PointerMove:
        io.MousePos = ImVec2(event.position.x, event.position.y);
        return fingerOnPanel_;
    case platform::WindowEventType::PointerUp: {
        // The release of a press that began off the panels is left to the game.
        if (event.button != 0 || !fingerOnPanel_) return false;
        fingerOnPanel_ = false;
        io.MousePos = ImVec2(event.position.x, event.position.y);
        // A press and its release between two frames: the panels see the press first.
        releaseAfterFrame_ = true;
        return true;
    }
    default:
        return false;
    }
}

void Overlay::draw(Engine& engine, const OverlayFrame& frame)
{
    if (!shown_ && frame.problems.empty()) {
        // Forgetting the last drawing makes the next visible frame do its unshown layout again.
        drawnLast_ = false;
        return;
    }
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(frame.framebuffer.x), float(frame.framebuffer.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui needs a time step above zero.
    io.DeltaTime = float(std::max(frame.seconds, 1e-4));
    io.FontGlobalScale = std::max(frame.pixelsPerPoint, 1.0f);
    ImGui_ImplOpenGL3_NewFrame();
    // Panels that fit what they hold take their size from a frame before: the first frame after
    // a while unseen is laid out once unshown, so that a shot shows all of them at once.
    if (!drawnLast_) {
        ImGui::NewFrame();
        layOut(engine, frame);
        // Ended without Render, so this pass leaves sizes behind but no picture.
        ImGui::EndFrame();
    }
    ImGui::NewFrame();
    // NewFrame has just read the button as down, so this frame's panels see the press; clearing it
    // now lets the next NewFrame see the release.
    if (releaseAfterFrame_) {
        io.MouseDown[0] = false;
        releaseAfterFrame_ = false;
    }
    layOut(engine, frame);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    drawnLast_ = true;
}

// The rectangles are cleared on each pass, so a frame laid out twice still records each panel
// once.
void Overlay::layOut(Engine& engine, const OverlayFrame& frame)
{
    panels_.clear();
    if (shown_) drawPanels(engine, frame);
    drawProblems(frame);
}

void Overlay::drawPanels(Engine& engine, const OverlayFrame& frame)
{
    counts_ = countsOf(engine, frame.drawing);
    outlines_ = 0;
    // Without a drawn frame there is no camera to project with, and the outline count stays 0.
    if (frame.drawn != nullptr) {
        ImDrawList* lines = ImGui::GetBackgroundDrawList();
        for (const ScreenLine& line : colliderOutlines(engine, frame.drawn->camera, frame.framebuffer)) {
            lines->AddLine(ImVec2(line.from.x, line.from.y), ImVec2(line.to.x, line.to.y),
                line.trigger ? kTriggerLine : kSolidLine, 1.5f * ImGui::GetIO().FontGlobalScale);
            ++outlines_;
        }
    }

    const float scale = ImGui::GetIO().FontGlobalScale;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(6.0f * scale, 6.0f * scale), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin("frame", nullptr, kPanel | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar);
    const FrameTime last = times_.last();
    ImGui::Text("simulation %5.2f ms", double(last.simulation));
    ImGui::Text("drawing    %5.2f ms", double(last.drawing));
    const int kept = int(times_.count());
    const ImVec2 graph(150.0f * scale, 28.0f * scale);
    // The offset starts the plot at the oldest sample once the ring is full. The fixed range of 0
    // to 20 ms keeps the height of the graph comparable from frame to frame.
    ImGui::PlotLines("##simulation", times_.simulation(), kept, times_.offset(), "simulation", 0.0f, 20.0f, graph);
    ImGui::PlotLines("##drawing", times_.drawing(), kept, times_.offset(), "drawing", 0.0f, 20.0f, graph);
    for (const std::string& line : countLines(counts_)) ImGui::TextUnformatted(line.c_str());
    ImGui::TextColored(ImVec4(0.3f, 1.0f, 0.5f, 1.0f), "solid");
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.8f, 0.2f, 1.0f), "trigger");
    // Must be read before End, while this window is still the current one.
    panels_.push_back(currentWindowRect());
    ImGui::End();

    // On a screen 400 wide at scale 1 the panel is 220 wide; on one 1000 wide it stops at 320.
    const ImVec2 size(std::min(screen.x * 0.55f, 320.0f * scale), screen.y * 0.5f);
    // Placed and sized only the first time, so it can be moved and resized afterwards, unlike the
    // frame panel, which is pinned on each layout.
    ImGui::SetNextWindowPos(ImVec2(screen.x - size.x - 6.0f * scale, screen.y - size.y - 6.0f * scale), ImGuiCond_Once);
    ImGui::SetNextWindowSize(size, ImGuiCond_Once);
    ImGui::SetNextWindowBgAlpha(0.8f);
    ImGui::Begin("objects", nullptr, kPanel);
    treePanel_.draw(engine);
    panels_.push_back(currentWindowRect());
    ImGui::End();
}

void Overlay::drawProblems(const OverlayFrame& frame)
{
    if (frame.problems.empty()) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    const float scale = ImGui::GetIO().FontGlobalScale;
    ImGui::SetNextWindowPos(ImVec2(6.0f * scale, screen.y * 0.35f), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(screen.x - 12.0f * scale, 0.0f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // Takes no input and records no rectangle, so presses over it go on to the game. A height of 0
    // above lets it fit its text.
    ImGui::Begin("edits", nullptr, kPanel | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoInputs);
    ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.35f, 1.0f), "The level plays on from the last good files:");
    for (const std::string& problem : frame.problems) ImGui::TextWrapped("%s", problem.c_str());
    ImGui::End();
}

}  // namespace escort::debug

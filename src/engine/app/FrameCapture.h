#pragma once
// The game's frames without a window: the same renderer on SDL's offscreen video driver. It
// moves the animations on every frame and draws only the frames asked for, for
// `escort sim --frames`, `escort shot`, the headless play and tests.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlslDialect.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SceneView.h"

namespace escort {

namespace render {
class Renderer;
}  // namespace render
namespace platform {
class Window;
}  // namespace platform

class FrameCapture final : public FrameDrawer {
public:
    // Opens an offscreen context of `size` pixels; throws platform::GraphicsUnavailable when this
    // machine can make none.
    explicit FrameCapture(glm::ivec2 size);
    ~FrameCapture() override;

    void draw(Engine& engine) override;

    // Drawn over each kept frame, after the scene, before it is read (the debug overlay, for a
    // shot that asks for it).
    using OverTheFrame = std::function<void(Engine&, const render::DrawList&, const render::FrameStats&, glm::ivec2)>;
    void setOverTheFrame(OverTheFrame over) { over_ = std::move(over); }

    // The next frame is drawn and kept; with a file, written there as a PNG.
    void shootNextFrame(std::optional<std::filesystem::path> file = std::nullopt);
    bool shotPending() const noexcept { return pending_; }

    const render::RgbaImage& lastShot() const noexcept { return shot_; }
    const render::DrawList& lastDrawList() const noexcept { return frame_; }
    const render::FrameStats& lastStats() const;
    std::size_t shotsWritten() const noexcept { return written_; }
    // Files that could not be written, for the caller to report.
    const std::vector<std::filesystem::path>& failedWrites() const noexcept { return failed_; }
    glm::ivec2 size() const noexcept { return size_; }
    render::GlslDialect dialect() const;

private:
    glm::ivec2 size_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<render::Renderer> renderer_;
    render::SceneView view_;
    render::DrawList frame_;
    render::RgbaImage shot_;
    bool pending_ = false;
    std::optional<std::filesystem::path> file_;
    std::size_t written_ = 0;
    std::vector<std::filesystem::path> failed_;
    OverTheFrame over_;
};

}  // namespace escort

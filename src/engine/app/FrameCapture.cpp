/*
 * Moves the scene's animations on every frame but does the drawing only when a shot was asked for.
 * shootNextFrame arms one shot; the next draw disarms it, builds, draws and reads back the frame,
 * and saves it if a file was given.
 */
#include "engine/app/FrameCapture.h"

#include "engine/app/ShippedFont.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace escort {

FrameCapture::FrameCapture(glm::ivec2 size) : size_(size)
{
    platform::WindowSettings settings;
    settings.headless = true;
    settings.size = size;
    window_ = std::make_unique<platform::Window>(settings);
    render::RendererSettings drawing;
    drawing.shippedFont = shippedUiFont();
    drawing.shippedPictures = shippedUiPictures();
    renderer_ = std::make_unique<render::Renderer>(drawing);
    // From here on the window's drawable size counts, both for drawing and for what size()
    // answers.
    size_ = window_->drawableSize();
}

// Defined here, where Window and Renderer are complete types: the header only declares them, and
// unique_ptr needs the whole type to delete.
FrameCapture::~FrameCapture() = default;

void FrameCapture::shootNextFrame(std::optional<std::filesystem::path> file)
{
    pending_ = true;
    file_ = std::move(file);
}

const render::FrameStats& FrameCapture::lastStats() const
{
    return renderer_->lastFrameStats();
}

render::GlslDialect FrameCapture::dialect() const
{
    return renderer_->dialect();
}

void FrameCapture::draw(Engine& engine)
{
    render::ViewSettings settings;
    settings.framebufferSize = size_;
    settings.frameSeconds = engine.clock().frameTime();
    if (!pending_) {
        view_.advance(engine, settings);
        return;
    }
    pending_ = false;
    window_->makeCurrent();
    view_.build(engine, settings, frame_);
    renderer_->drawFrame(frame_, size_);
    if (over_) over_(engine, frame_, renderer_->lastFrameStats(), size_);
    shot_ = window_->readPixels();
    if (!file_) return;
    if (shot_.savePng(file_->string()))
        ++written_;
    else
        failed_.push_back(*file_);
    file_.reset();
}

}  // namespace escort

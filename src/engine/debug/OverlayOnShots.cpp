#include "engine/debug/OverlayOnShots.h"

#include "engine/app/FrameCapture.h"

namespace escort::debug {

void showOverlayOnShots(FrameCapture& capture, std::unique_ptr<Overlay>& overlay)
{
    capture.setOverTheFrame([&capture, &overlay](Engine& engine, const render::DrawList& drawn,
                                const render::FrameStats& stats, glm::ivec2 size) {
        if (!overlay) {
            overlay = std::make_unique<Overlay>(capture.dialect());
            overlay->setShown(true);
        }
        OverlayFrame frame;
        frame.framebuffer = size;
        // A phone's screen is about three pixels to a point; a shot of it reads as the phone would.
        frame.pixelsPerPoint = std::max(1.0f, float(size.y) / 800.0f);
        frame.seconds = engine.clock().frameTime();
        frame.drawn = &drawn;
        frame.drawing = stats;
        overlay->draw(engine, frame);
    });
}

}  // namespace escort::debug

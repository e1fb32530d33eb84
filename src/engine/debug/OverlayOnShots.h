#pragma once
// The look inside drawn over the frames a capture keeps: for a shot that asks for it, and for
// tests of what it shows. Shots never show it otherwise.
#include <memory>

#include "engine/debug/Overlay.h"

namespace escort {
class FrameCapture;
}

namespace escort::debug {

// The overlay, shown, over each frame `capture` keeps from now on; made in the capture's own
// context at its first frame. The capture keeps a reference to `overlay`: it must outlive it.
void showOverlayOnShots(FrameCapture& capture, std::unique_ptr<Overlay>& overlay);

}  // namespace escort::debug

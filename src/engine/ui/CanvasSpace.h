#pragma once
// Canvas space: origin at the middle of the screen, y up, in canvas units. Canvases are laid
// out for a 9:16 screen, 56.25 units across and 100 up. On any other screen that design fits
// whole and the spare length goes to the canvas: a taller phone gets a taller canvas, a tablet
// a wider one, and the letters keep their size against the screen's shorter fit.

#include "engine/core/Math.h"

namespace escort {

inline constexpr float kDesignCanvasWidth = 56.25f;
inline constexpr float kDesignCanvasHeight = 100.0f;

// Canvas units across and up a screen of this many pixels: 56.25 x 100 at 9:16, at least
// that in both directions on every other shape.
Vec2 canvasSize(Vec2 screen);

// The band along the top of a phone taller than 9:16 that its status bar and camera cut-out
// take, in canvas units: none at 9:16 and on wider screens, growing with the spare height to
// 6 units (about 40 px across a 400 px wide phone) from 9:19.5 on.
float topSafeBand(Vec2 canvas);

// Canvas space and screen pixels (origin top left, y down).
Vec2 screenToCanvas(Vec2 pixels, Vec2 screen);
Vec2 canvasToScreen(Vec2 canvas, Vec2 screen);

}  // namespace escort

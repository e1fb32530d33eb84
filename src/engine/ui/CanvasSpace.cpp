/*
 * Converts between pixels and canvas units with a single scale for both axes, since canvasSize()
 * keeps the screen's proportions. The shorter fit gets its design length and the other grows: 400
 * x 800 pixels fit by width and give 56.25 x 112.5 units.
 */
#include "engine/ui/CanvasSpace.h"

#include <algorithm>

namespace escort {

namespace {
// The design fits by its height unless the screen is narrower than 9:16.
bool fitsByHeight(Vec2 screen)
{
    return screen.x * kDesignCanvasHeight >= screen.y * kDesignCanvasWidth;
}
}  // namespace

Vec2 canvasSize(Vec2 screen)
{
    // At least one pixel each way, so an empty screen cannot divide by zero.
    const Vec2 pixels = glm::max(screen, Vec2(1.0f));
    if (fitsByHeight(pixels)) return {kDesignCanvasHeight * pixels.x / pixels.y, kDesignCanvasHeight};
    return {kDesignCanvasWidth, kDesignCanvasWidth * pixels.y / pixels.x};
}

float topSafeBand(Vec2 canvas)
{
    constexpr float kBandPerSpareUnit = 0.3f;
    constexpr float kWidestBand = 6.0f;
    // A canvas 110 units high gets a band of 3; from 120 up it stays at 6.
    return std::clamp((canvas.y - kDesignCanvasHeight) * kBandPerSpareUnit, 0.0f, kWidestBand);
}

Vec2 screenToCanvas(Vec2 pixels, Vec2 screen)
{
    const Vec2 size = canvasSize(screen);
    const float unitsPerPixel = size.y / std::max(screen.y, 1.0f);
    return {(pixels.x - screen.x * 0.5f) * unitsPerPixel, (screen.y * 0.5f - pixels.y) * unitsPerPixel};
}

Vec2 canvasToScreen(Vec2 canvas, Vec2 screen)
{
    const Vec2 size = canvasSize(screen);
    const float pixelsPerUnit = std::max(screen.y, 1.0f) / size.y;
    return {screen.x * 0.5f + canvas.x * pixelsPerUnit, screen.y * 0.5f - canvas.y * pixelsPerUnit};
}

}  // namespace escort

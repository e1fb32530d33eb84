#include "engine/ui/Canvas.h"

namespace escort {

namespace {
const bool registered = registerComponent<Canvas>("Canvas");
}

Vec2 screenToCanvas(Vec2 pixels, Vec2 screen)
{
    const float unitsPerPixel = Canvas::kUnitsHigh / screen.y;
    return {(pixels.x - screen.x * 0.5f) * unitsPerPixel, (screen.y * 0.5f - pixels.y) * unitsPerPixel};
}

Vec2 canvasToScreen(Vec2 canvas, Vec2 screen)
{
    const float pixelsPerUnit = screen.y / Canvas::kUnitsHigh;
    return {screen.x * 0.5f + canvas.x * pixelsPerUnit, screen.y * 0.5f - canvas.y * pixelsPerUnit};
}

Canvas* canvasOf(const SceneObject& object)
{
    for (const SceneObject* o = &object; o != nullptr; o = o->parent())
        if (Canvas* canvas = o->findComponent<Canvas>()) return canvas;
    return nullptr;
}

Mat4 canvasTransform(const SceneObject& object)
{
    Mat4 m(1.0f);
    for (const SceneObject* o = &object; o != nullptr && o->findComponent<Canvas>() == nullptr; o = o->parent())
        m = o->localMatrix() * m;
    return m;
}

}  // namespace escort

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/view/Camera.h"

namespace escort {

// A screen-covering layer for the user interface. Its children are placed in canvas space:
// origin at the screen centre, y up, 100 units from the bottom of the screen to the top
// (56.25 units across a 9:16 screen); the canvas object's own transform is not used. Canvases
// with a higher sorting order draw over lower ones, and all of them over the 3D world.
class Canvas final : public Component {
public:
    Ref<Camera> camera;  // the camera it is bound to; the main camera when drawing
    std::int32_t sortingOrder = 0;

    static void describe(TypeBuilder<Canvas>& t)
    {
        t.field("camera", &Canvas::camera).field("sortingOrder", &Canvas::sortingOrder);
    }

    static constexpr float kUnitsHigh = 100.0f;
};

// Canvas space and screen pixels (origin top left, y down).
Vec2 screenToCanvas(Vec2 pixels, Vec2 screen);
Vec2 canvasToScreen(Vec2 canvas, Vec2 screen);

// The canvas an object is drawn on: the nearest Canvas on it or an ancestor; none for objects
// of the 3D world.
Canvas* canvasOf(const SceneObject& object);
// The object's transform in its canvas's space.
Mat4 canvasTransform(const SceneObject& object);

}  // namespace escort

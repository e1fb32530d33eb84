#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/view/Camera.h"

namespace escort {

// A screen-covering layer for the user interface. Its children are placed in canvas space
// (CanvasSpace.h: origin at the screen centre, y up, 56.25 x 100 units on a 9:16 screen); the
// canvas object's own transform is not used. Canvases with a higher sorting order draw over
// lower ones, and all of them over the 3D world.
class Canvas final : public Component {
public:
    Ref<Camera> camera;  // the camera it is bound to; the main camera when drawing
    std::int32_t sortingOrder = 0;

    static void describe(TypeBuilder<Canvas>& t)
    {
        t.field("camera", &Canvas::camera).field("sortingOrder", &Canvas::sortingOrder);
    }
};

// The canvas an object is drawn on: the nearest Canvas on it or an ancestor; none for objects
// of the 3D world.
Canvas* canvasOf(const SceneObject& object);
// The object's transform in its canvas's space, where it is drawn and tapped on the screen it
// runs on: its anchors and its parents' move it with the screen's sides (Anchor.h).
Mat4 canvasTransform(const SceneObject& object);
// How far its anchors and its parents' move an object in canvas space on the screen it runs
// on: (0, 0) on a 9:16 screen, or without anchors.
Vec2 anchorShift(const SceneObject& object);

}  // namespace escort

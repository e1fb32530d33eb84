/*
 * Walks from an object up through its parents to the nearest canvas, for the canvas itself, the
 * object's transform in its space, or the sum of the anchor shifts on the way. The last two stop
 * short of the canvas object, so neither its matrix nor an anchor on it counts.
 */
#include "engine/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/ui/Anchor.h"

namespace escort {

namespace {
const bool registered = registerComponent<Canvas>("Canvas");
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
    const SceneObject* o = &object;
    for (; o != nullptr && o->findComponent<Canvas>() == nullptr; o = o->parent()) m = o->localMatrix() * m;
    // Anchors move items in canvas space; in the world there is nothing to anchor to.
    if (o == nullptr) return m;
    // Applied from the left, after the parents' scales and rotations, so the shift stays in canvas
    // units.
    return glm::translate(Mat4(1.0f), Vec3(anchorShift(object), 0.0f)) * m;
}

Vec2 anchorShift(const SceneObject& object)
{
    // Without an engine the design size makes the shift zero.
    const Vec2 canvas = object.engine() != nullptr ? canvasSize(object.engine()->screenSize())
                                                   : Vec2(kDesignCanvasWidth, kDesignCanvasHeight);
    Vec2 shift(0.0f);
    for (const SceneObject* o = &object; o != nullptr && o->findComponent<Canvas>() == nullptr; o = o->parent())
        if (const Anchor* anchor = o->findComponent<Anchor>()) shift += anchor->shift(canvas);
    return shift;
}

}  // namespace escort

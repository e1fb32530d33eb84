/*
 * Empties a frame's item lists but leaves camera, light, ground shadows and canvas settings as
 * they were.
 */
#include "engine/render/DrawList.h"

namespace escort::render {

void Canvas::clear()
{
    models.clear();
    sprites.clear();
    fills.clear();
    texts.clear();
}

void DrawList::clear()
{
    meshes.clear();
    shadowCasters.clear();
    for (Canvas& canvas : canvases) canvas.clear();
}

}  // namespace escort::render

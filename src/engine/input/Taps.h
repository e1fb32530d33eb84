#pragma once

namespace escort {

class Engine;

// When the pointer went down this frame: finds the front-most UI button or tap box under it
// (canvas items before the 3D world; higher canvas and sprite sorting order, then later in the
// hierarchy, on top; in the world, the nearest to the camera) and presses it.
void dispatchTaps(Engine& engine);

}  // namespace escort

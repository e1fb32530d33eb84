#pragma once
// GL's functions by their own names (GlEntryPoints.cpp).

namespace escort::platform {

// Finds every GL function the engine calls, through the context current now: SDL makes each
// new context current, and its entry here calls this at once. Throws GraphicsUnavailable when
// the driver lacks one.
void loadGlFunctions();

}  // namespace escort::platform

/*
 * Does nothing: here there are no driver libraries to pin.
 */
#include "engine/platform/GraphicsDrivers.h"

namespace escort::platform {

void keepGraphicsDriversLoaded() { }

}  // namespace escort::platform

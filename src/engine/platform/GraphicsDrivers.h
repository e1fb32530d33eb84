#pragma once

namespace escort::platform {

// Holds one more reference to every GL library the context brought in, so they stay loaded
// until the process ends. Mesa's drivers (and the LLVM inside llvmpipe) are slow to load and do
// not all survive being unloaded and loaded again; memory they keep would read as leaked to a
// leak checker once their code is gone; and the GL functions found through the context are kept
// for the rest of the process (platform/loader/). A browser's WebGL has no driver of ours.
void keepGraphicsDriversLoaded();

}  // namespace escort::platform

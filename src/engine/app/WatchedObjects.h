#pragma once
// The objects a run was asked to watch (`escort sim --watch NAME`, a page's `watch=NAME`): after
// each frame, where each one stands, as a `watch` line of the trace. Tools and tests follow a
// hero by it.
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace escort {

class WatchedObjects {
public:
    explicit WatchedObjects(std::vector<std::string> names);

    // One line for each watched object the scene has; none when the run writes no trace. An
    // object not there yet (or gone with a reload) is looked for again at the next frame.
    void trace(Engine& engine);

private:
    std::vector<std::string> names_;
    std::vector<ObjectRef> found_;
};

}  // namespace escort

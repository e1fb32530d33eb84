#pragma once

#include <cstdint>

namespace escort::render {

// What the last frame cost, for benchmarks, tests and the debug overlay.
struct FrameStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int instances = 0;  // mesh instances, world and canvas
    int shadows = 0;  // blob shadows laid on the ground
    int quads = 0;  // canvas quads: sprite pieces and letters
};

}  // namespace escort::render

#pragma once
// What the engine holds and what the last frame cost, as the debug overlay shows them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FrameStats.h"

namespace escort {
class Engine;
}

namespace escort::debug {

struct EngineCounts {
    std::size_t objects = 0;  // live objects of the scene and those kept across loads
    std::size_t bodiesAwake = 0;
    std::size_t routinesPending = 0;  // delayed calls and routine steps waiting
    int drawCalls = 0;
    std::int64_t triangles = 0;

    bool operator==(const EngineCounts&) const = default;
};

EngineCounts countsOf(Engine& engine, const render::FrameStats& drawing);

// The counts as the overlay's lines read: "objects 412", ...
std::vector<std::string> countLines(const EngineCounts& counts);

}  // namespace escort::debug

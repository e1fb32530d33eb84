/*
 * Gathers the overlay's figures and turns them into text lines in a fixed order. The object count
 * comes from walking the whole world on each call, inactive objects included, so its cost grows
 * with the scene; the others are read from the physics, the scheduler and the drawing statistics
 * passed in.
 */
#include "engine/debug/EngineCounts.h"

#include "engine/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsSystem.h"

namespace escort::debug {

EngineCounts countsOf(Engine& engine, const render::FrameStats& drawing)
{
    EngineCounts counts;
    visitWorld(engine, Walk::Everything, [&](const SceneObject&) { ++counts.objects; });
    counts.bodiesAwake = engine.physics().bodiesAwake();
    counts.routinesPending = engine.scheduler().pending();
    counts.drawCalls = drawing.drawCalls;
    counts.triangles = drawing.triangles;
    return counts;
}

std::vector<std::string> countLines(const EngineCounts& counts)
{
    return {
        "objects " + std::to_string(counts.objects),
        "bodies awake " + std::to_string(counts.bodiesAwake),
        "routines pending " + std::to_string(counts.routinesPending),
        "draw calls " + std::to_string(counts.drawCalls),
        "triangles " + std::to_string(counts.triangles),
    };
}

}  // namespace escort::debug

/*
 * Reaches the world through the owning object and hands routines and delayed calls to its
 * scheduler; an unknown name throws a Fault.
 */
#include "engine/core/Component.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace escort {

World& Component::world() const
{
    World* world = object_ != nullptr ? object_->world() : nullptr;
    // Null for a component on no object, and for one whose object is in no world.
    if (world == nullptr) missingReference("a component outside a running scene");
    return *world;
}

Engine& Component::engine() const
{
    return world().engine();
}

void Behaviour::invoke(std::string_view method, float delay)
{
    const MethodThunk thunk = type().method(method);
    if (thunk == nullptr)
        throw Fault("unknown method", type().name + " has no method " + std::string(method) + " to call by name");
    // The registered key is passed on, not the caller's view, whose text may be gone before the
    // delay ends.
    const auto it = type().methods.find(method);
    world().scheduler().callAfter(*this, thunk, it->first, delay);
}

void Behaviour::startRoutine(Routine routine)
{
    world().scheduler().start(*this, std::move(routine), world());
}

void Behaviour::startRoutine(std::string_view name)
{
    const RoutineThunk thunk = type().routine(name);
    if (thunk == nullptr) throw Fault("unknown routine", type().name + " has no routine " + std::string(name));
    startRoutine(thunk(*this));
}

}  // namespace escort

/*
 * Gives components their way to the running engine, and turns method and routine names into thunks
 * from the type's tables, which the engine's scheduler then runs.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeInfo.h"

namespace escort {

Engine& Component::engine() const
{
    Engine* engine = object_ != nullptr ? object_->engine() : nullptr;
    // Covers both a component not yet attached to an object and an object no engine has adopted.
    if (engine == nullptr) missingReference("a component outside a running scene");
    return *engine;
}

void Behaviour::invoke(std::string_view method, float delay)
{
    const MethodThunk thunk = type().method(method);
    if (thunk == nullptr)
        throw Fault("unknown method", type().name + " has no method " + std::string(method) + " to call by name");
    // The scheduler gets the table's own key, as the caller's text may be gone before the delay
    // ends.
    const auto it = type().methods.find(method);
    engine().scheduler().callAfter(*this, thunk, it->first, delay);
}

void Behaviour::startRoutine(Routine routine)
{
    engine().scheduler().start(*this, std::move(routine), engine());
}

void Behaviour::startRoutine(std::string_view name)
{
    const RoutineThunk thunk = type().routine(name);
    if (thunk == nullptr) throw Fault("unknown routine", type().name + " has no routine " + std::string(name));
    startRoutine(thunk(*this));
}

}  // namespace escort

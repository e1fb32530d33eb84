#pragma once

// Contacts as the physics system reports them, for tests that do without it: two colliders
// meet only when both are on, on active objects, and one is a trigger; the contact goes to every
// behaviour on both objects, enabled or not, each receiving the other collider, and a fault
// stops only the hook it happens in.
#include <string>

#include "engine/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/physics/Collider.h"

namespace escort::test {

inline void deliver(SceneObject& to, Collider& other)
{
    for (const auto& component : to.components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
            to.engine()->guarded(*behaviour, "trigger contact", [&] { behaviour->onTriggerContact(other); });
}

// True when the pair met and the contact was delivered.
inline bool meet(Collider& a, Collider& b)
{
    if (!a.isEnabled() || !b.isEnabled() || !a.object().isActive() || !b.object().isActive()) return false;
    if (!a.isTrigger() && !b.isTrigger()) return false;
    deliver(a.object(), b);
    deliver(b.object(), a);
    return true;
}

inline bool meet(SceneObject& a, SceneObject& b)
{
    return meet(a.component<Collider>(), b.component<Collider>());
}

// A small object with a trigger box: a hazard, a bullet, the finish, the hero's trigger. It
// stands far below the scene, so that it meets only what a test hands it to.
inline SceneObject& thing(Engine& engine, const std::string& name, const std::string& tag = "Untagged")
{
    SceneObject& object = engine.createObject(name);
    object.setTag(tag);
    object.setPosition({0.0f, -1000.0f, 0.0f});
    engine.addComponent<BoxCollider>(object).setTrigger(true);
    return object;
}

}  // namespace escort::test

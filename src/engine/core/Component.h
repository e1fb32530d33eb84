#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/core/BlockPool.h"
#include "engine/core/Lifeline.h"
#include "engine/time/Routine.h"

namespace escort {

class Collider;
class Engine;
class SceneObject;
class World;
struct TypeInfo;

// A part attached to a scene object. Built-in components (colliders, bodies, renderers,
// labels, animators) are plain data the engine's systems read and write; game behaviour lives
// in Behaviour, below.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // From the world's own heap (BlockPool.h): cloning makes and destroying frees them in play.
    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* component, std::size_t size) noexcept { BlockPool::release(component, size); }

    SceneObject& object() const noexcept { return *object_; }
    // The world of the object, and the engine that world is; a template's components have
    // neither.
    World& world() const;
    Engine& engine() const;
    const TypeInfo& type() const noexcept { return *type_; }
    LifelineHandle lifeline() const noexcept { return line_; }
    bool isAlive() const noexcept { return line_.alive(); }
    std::uint64_t order() const noexcept { return order_; }

protected:
    // Engine-side life of built-in components: the component has become part of the running
    // world (its object was first active) or is leaving it (destroyed, or its scene unloaded).
    virtual void attach() { }
    virtual void detach() { }

private:
    friend class World;
    friend class SceneObject;
    friend class ComponentRegistry;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    LifelineHandle line_ = LifelineHandle::create();
    std::uint64_t order_ = 0;  // scene order, then creation order
    bool created_ = false;
};

// Game behaviour: a component with an enabled flag and the engine's hooks. The engine calls
// the hooks in the order documented in docs/engine.md; each hook is guarded, so a Fault
// (missing reference) stops only the hook it happened in.
class Behaviour : public Component {
public:
    bool enabled = true;

    // Hooks, in the order the engine calls them.
    virtual void onCreate() { }  // once, when the object is first active
    virtual void onFirstFrame() { }  // once, before the first physics or frame tick
    virtual void onPhysicsTick() { }  // each fixed step (frame time = the step)
    virtual void onFrameTick() { }  // each frame
    virtual void onLateTick() { }  // each frame, after routines
    virtual void onTriggerContact(Collider& other) { (void)other; }  // enabled or not
    virtual void onTap() { }  // pointer went down on this object's tap box

    // Calls one of this component's own registered methods by name after `delay` seconds of
    // scaled time. It ends with the object.
    void invoke(std::string_view method, float delay);
    // Starts a stepped routine on this component: it runs at once up to its first wait.
    void startRoutine(Routine routine);
    // Starts a registered routine of this component by its name.
    void startRoutine(std::string_view name);

    bool hasStarted() const noexcept { return started_; }

private:
    friend class World;
    bool started_ = false;
};

// A new component of a registered C++ type, not yet attached to an object.
std::unique_ptr<Component> makeComponent(const std::type_info& type);

}  // namespace escort

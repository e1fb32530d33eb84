#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/ObjectIndex.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeInfo.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

namespace escort {

class Engine;

// A system above the world that keeps records of some of its objects and must hear when one of
// them moves, or objects are switched on or off, rather than look for it (the physics). It marks
// the objects it follows (SceneObject::setFollowRecord).
class ObjectFollower {
public:
    // The object of that record moved, or something above it did.
    virtual void moved(std::uint32_t record) noexcept = 0;
    // `top` was switched on or off: so, in the hierarchy, may everything under it have been.
    virtual void switched(const SceneObject& top) noexcept = 0;

protected:
    ~ObjectFollower() = default;
};

// The running world: the scene's objects and those kept across loads, the life of their
// components, and the frame loop (FrameLoop.cpp, where the hook order lives) with its clock,
// its scheduler, its random numbers, its trace and its faults. It stands on nothing but time:
// the systems a frame also runs (taps, physics, drawing, loading a scene again) are the
// engine's (engine/Engine.h), which is the one world there is.
class World {
public:
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The engine this world is.
    Engine& engine() noexcept { return engine_; }

    // A reload destroys everything not kept across loads and loads the scene afresh, at the end
    // of the frame. The time scale and static fields are not reset.
    void reloadScene() noexcept { reloadRequested_ = true; }
    bool reloadPending() const noexcept { return reloadRequested_; }
    std::span<const std::unique_ptr<SceneObject>> roots() const noexcept { return roots_; }
    std::span<const std::unique_ptr<SceneObject>> keptAcrossLoads() const noexcept { return kept_; }

    // Finds by path ("Hero/Figure") from the scene's roots, then from the kept objects.
    SceneObject* find(std::string_view path) const;
    // The first object of that name, depth-first in scene order; an active one before an
    // inactive one.
    SceneObject* findNamed(std::string_view name) const;

    // Objects.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    template <class T> T& addComponent(SceneObject& object);

    // A copy of `original` and everything under it, named with "(Clone)" appended. The first
    // form keeps the original's own transform as the clone's, at the root; the second places
    // it at a world position and rotation, at the root; the third makes it the last child of
    // `parent`, keeping the original's local transform.
    SceneObject& clone(const SceneObject& original);
    SceneObject& clone(const SceneObject& original, Vec3 position, Quat rotation);
    SceneObject& clone(const SceneObject& original, SceneObject& parent);
    // The objects of the names and tags, and the components of the types, asked for most.
    ObjectIndex& index() const noexcept { return index_; }

    // Clones made since the engine began, for tools that watch what a frame did.
    std::uint64_t clonesMade() const noexcept { return clonesMade_; }

    // Removed at the end of the frame, with everything under it.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void keepAcrossLoads(SceneObject& object);

    // One frame, in the documented hook order.
    void runFrame(double realSeconds);

    Clock& clock() noexcept { return clock_; }
    const Clock& clock() const noexcept { return clock_; }
    Scheduler& scheduler() noexcept { return scheduler_; }
    Random& random() noexcept { return random_; }
    Trace& trace() noexcept { return trace_; }

    // Faults: counted, traced, never shown.
    void reportFault(std::string_view kind, const std::string& where, std::string_view detail);
    std::uint64_t faultCount() const noexcept { return faults_; }

    // Runs one hook of a behaviour; a Fault stops it alone and is counted (Guarded.h).
    template <class Hook> void guarded(Behaviour& behaviour, const char* hookName, Hook&& hook);

    // Behaviours that take part in ticks, in scene order then creation order.
    std::span<Behaviour* const> behaviours() const noexcept { return behaviours_; }

    // The one system that follows objects, once the engine has set it.
    ObjectFollower* follower() const noexcept { return follower_; }
    void setFollower(ObjectFollower* follower) noexcept { follower_ = follower; }

    // Called by SceneObject.
    void activated(SceneObject& object);
    void switched(const SceneObject& object) noexcept
    {
        if (follower_ != nullptr) follower_->switched(object);
    }
    void componentAdded(Component& component);

protected:
    World(Engine& engine, std::uint64_t seed);
    ~World();

    // The systems the frame loop runs in their places (FrameLoop.cpp): taps and UI presses
    // before time moves, one step of the physics world in each physics tick, the drawing after
    // the late ticks, and the scene loaded again at the end of a frame that asked for it.
    virtual void takeInput() = 0;
    virtual void stepPhysics(float seconds) = 0;
    virtual void draw() = 0;
    virtual void loadAgain() = 0;
    // The systems' room for what the scene holds, taken as it loads and again after the first
    // frame of the scene, whose first-frame hooks lay out what a level generates.
    virtual void takeRoom() = 0;

    // A scene's loading, in its steps: the last one unloaded, the new one's roots made part of
    // the world, then, once the engine has set up around them, their creation hooks.
    void unloadScene();
    void adoptRoots(std::vector<std::unique_ptr<SceneObject>> roots);
    void createRoots();
    // Ends the kept objects too: the world is going.
    void endAll();

private:
    // For each per-step hook, the behaviours with one of their own, in the order of behaviours_.
    struct Tickers {
        bool TickHooks::*hook;
        std::vector<Behaviour*> list;
        std::vector<Behaviour*> merged;
    };

    void adopt(SceneObject& root);
    void createActive(SceneObject& object);
    void create(Component& component);
    void joinPending();
    void startPending();
    SceneObject& place(std::unique_ptr<SceneObject> tree, SceneObject* parent);
    void removeDestroyed();
    void endTree(SceneObject& object);
    void dropRemoved();
    void makeRoom();

    template <class Hook> void tickAll(const Tickers& tickers, const char* hookName, Hook&& hook);
    void join(Tickers& tickers);

    Engine& engine_;
    Clock clock_;
    Scheduler scheduler_{clock_};
    Random random_;
    Trace trace_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> kept_;
    // Filled as callers first ask after a name, a tag or a type: a look is no change to the world.
    mutable ObjectIndex index_{*this};
    CloneMap cloneMap_;  // lent to every clone: its room is kept
    static constexpr std::size_t kFewClones = 256;
    ObjectFollower* follower_ = nullptr;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> joining_;  // created since the last phase boundary
    std::vector<Behaviour*> merged_;  // room for the next join
    Tickers physicsTickers_{&TickHooks::physicsTick, {}, {}};
    Tickers frameTickers_{&TickHooks::frameTick, {}, {}};
    Tickers lateTickers_{&TickHooks::lateTick, {}, {}};
    std::vector<Behaviour*> joiningTickers_;  // scratch for a join
    std::vector<Behaviour*> pendingStart_;  // created, first-frame hook not yet run
    std::vector<Behaviour*> stillWaiting_;
    std::vector<SceneObject*> doomedObjects_;
    std::vector<SceneObject*> removing_;  // the doomed being removed now
    std::vector<Component*> doomedComponents_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t faults_ = 0;
    std::uint64_t clonesMade_ = 0;
    bool reloadRequested_ = false;
    bool laidOut_ = true;  // the scene's first frame has run: its room is taken
};

template <class T> T& World::addComponent(SceneObject& object)
{
    auto component = makeComponent(typeid(T));
    T& added = static_cast<T&>(*component);
    object.addComponent(std::move(component));
    return added;
}

}  // namespace escort

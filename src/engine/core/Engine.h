#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Pulses.h"
#include "engine/core/ObjectIndex.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/input/Pointer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/TracedStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

namespace escort {

class Engine;
class PhysicsSystem;
class TemplateLibrary;

// Draws the world between the late ticks and the removal of destroyed objects.
class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    virtual void draw(Engine& engine) = 0;
};

// What an engine is given to run with; the caller keeps them alive longer than the engine.
struct EngineServices {
    KeyValueStore& store;
    Analytics& analytics;
    std::filesystem::path assets;  // the assets folder: scenes/, templates/
    std::ostream* trace = nullptr;  // JSON lines; none when null
    std::uint64_t seed = 1;
    Vec2 screen{1080.0f, 1920.0f};  // pixels
};

// The running world: the current scene and the objects kept across loads, the frame loop
// (FrameLoop.cpp, where the hook order lives), and the services components use.
class Engine {
public:
    explicit Engine(EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Scenes. Loading checks the whole file first; a bad file throws LoadError and changes
    // nothing. A reload destroys everything not kept across loads and loads the file afresh, at
    // the end of the frame. The time scale and static fields are not reset.
    void loadScene(const std::filesystem::path& file);
    void loadScene(Scene scene);
    void reloadScene() noexcept { reloadRequested_ = true; }
    bool reloadPending() const noexcept { return reloadRequested_; }
    // Loads the running scene now, from its file and its templates' files as they are on disk
    // (edited while the game plays). A bad file throws LoadError and changes nothing.
    void reloadSceneFromEditedFiles();
    const std::string& sceneName() const noexcept { return scene_.name; }
    const std::filesystem::path& sceneFile() const noexcept { return scene_.file; }
    std::span<const std::unique_ptr<SceneObject>> roots() const noexcept { return scene_.roots; }
    std::span<const std::unique_ptr<SceneObject>> keptAcrossLoads() const noexcept { return kept_; }
    std::uint64_t sceneLoads() const noexcept { return sceneLoads_; }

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
    ObjectIndex& index() noexcept { return index_; }

    // Clones made since the engine began, for tools that watch what a frame did.
    std::uint64_t clonesMade() const noexcept { return clonesMade_; }

    // Removed at the end of the frame, with everything under it.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void keepAcrossLoads(SceneObject& object);

    // One frame, in the documented hook order.
    void runFrame(double realSeconds);
    void setDrawer(FrameDrawer* drawer) noexcept { drawer_ = drawer; }

    // Services.
    Clock& clock() noexcept { return clock_; }
    const Clock& clock() const noexcept { return clock_; }
    Scheduler& scheduler() noexcept { return scheduler_; }
    Random& random() noexcept { return random_; }
    KeyValueStore& store() noexcept { return store_; }
    Analytics& analytics() noexcept { return analytics_; }
    Pointer& pointer() noexcept { return pointer_; }
    const Pointer& pointer() const noexcept { return pointer_; }
    Trace& trace() noexcept { return trace_; }
    TemplateLibrary& templates() noexcept { return *templates_; }
    PhysicsSystem& physics() noexcept { return *physics_; }
    Audio& audio() noexcept { return audio_; }
    Pulses& pulses() noexcept { return pulses_; }
    const std::filesystem::path& assets() const noexcept { return assets_; }
    Vec2 screenSize() const noexcept { return screen_; }
    void setScreenSize(Vec2 pixels) noexcept { screen_ = pixels; }

    // Faults: counted, traced, never shown.
    void reportFault(std::string_view kind, const std::string& where, std::string_view detail);
    std::uint64_t faultCount() const noexcept { return faults_; }

    // Runs one hook of a behaviour; a Fault stops it alone and is counted (Guarded.h).
    template <class Hook> void guarded(Behaviour& behaviour, const char* hookName, Hook&& hook);

    // Behaviours that take part in ticks, in scene order then creation order.
    std::span<Behaviour* const> behaviours() const noexcept { return behaviours_; }

    // Called by SceneObject.
    void activated(SceneObject& object);
    void componentAdded(Component& component);

private:
    void adopt(SceneObject& root);
    void createActive(SceneObject& object);
    void create(Component& component);
    void joinPending();
    void startPending();
    SceneObject& place(std::unique_ptr<SceneObject> tree, SceneObject* parent);
    void removeDestroyed();
    void unloadScene();
    void reloadRequested();
    void endTree(SceneObject& object);
    void dropRemoved();

    template <class Hook> void tickAll(const char* hookName, Hook&& hook);

    Clock clock_;
    Scheduler scheduler_{clock_};
    Random random_;
    Trace trace_;
    TracedStore store_;
    Analytics& analytics_;
    Pointer pointer_;
    std::filesystem::path assets_;
    Vec2 screen_;
    std::unique_ptr<TemplateLibrary> templates_;
    // Libraries of templates since edited: what the kept objects and the sounds were given
    // still points into them.
    std::vector<std::unique_ptr<TemplateLibrary>> editedTemplates_;
    std::unique_ptr<PhysicsSystem> physics_;
    Audio audio_;
    Pulses pulses_;

    Scene scene_;
    std::vector<std::unique_ptr<SceneObject>> kept_;
    ObjectIndex index_{*this};
    void makeRoom();
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> joining_;  // created since the last phase boundary
    std::vector<Behaviour*> merged_;  // room for the next join
    std::vector<Behaviour*> pendingStart_;  // created, first-frame hook not yet run
    std::vector<Behaviour*> stillWaiting_;
    std::vector<SceneObject*> doomedObjects_;
    std::vector<SceneObject*> removing_;  // the doomed being removed now
    std::vector<Component*> doomedComponents_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t faults_ = 0;
    std::uint64_t sceneLoads_ = 0;
    std::uint64_t clonesMade_ = 0;
    bool reloadRequested_ = false;
    FrameDrawer* drawer_ = nullptr;
};

template <class T> T& Engine::addComponent(SceneObject& object)
{
    auto component = makeComponent(typeid(T));
    T& added = static_cast<T&>(*component);
    object.addComponent(std::move(component));
    return added;
}

}  // namespace escort

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/assets/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Pulses.h"
#include "engine/core/World.h"
#include "engine/input/Pointer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/TracedStore.h"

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

// The engine: the running world (core/World.h: objects, components, the frame loop) with the
// scenes it loads from files and the services its components use: the saved state, the
// analytics, the pointer, physics, sound and pulses, the templates and the screen. The systems
// the frame loop runs in their places (taps, physics, drawing, a reload) are these.
class Engine final : public World {
public:
    explicit Engine(EngineServices services);
    ~Engine();

    // Scenes. Loading checks the whole file first; a bad file throws LoadError and changes
    // nothing. A reload (reloadScene) destroys everything not kept across loads and loads the
    // file afresh, at the end of the frame.
    void loadScene(const std::filesystem::path& file);
    void loadScene(Scene scene);
    // Loads the running scene now, from its file and its templates' files as they are on disk
    // (edited while the game plays). A bad file throws LoadError and changes nothing.
    void reloadSceneFromEditedFiles();
    const std::string& sceneName() const noexcept { return scene_.name; }
    const std::filesystem::path& sceneFile() const noexcept { return scene_.file; }
    std::uint64_t sceneLoads() const noexcept { return sceneLoads_; }

    void setDrawer(FrameDrawer* drawer) noexcept { drawer_ = drawer; }

    // Services.
    KeyValueStore& store() noexcept { return store_; }
    Analytics& analytics() noexcept { return analytics_; }
    Pointer& pointer() noexcept { return pointer_; }
    const Pointer& pointer() const noexcept { return pointer_; }
    TemplateLibrary& templates() noexcept { return *templates_; }
    PhysicsSystem& physics() noexcept { return *physics_; }
    Audio& audio() noexcept { return audio_; }
    Pulses& pulses() noexcept { return pulses_; }
    const std::filesystem::path& assets() const noexcept { return assets_; }
    Vec2 screenSize() const noexcept { return screen_; }
    void setScreenSize(Vec2 pixels) noexcept { screen_ = pixels; }

private:
    void takeInput() override;
    void stepPhysics(float seconds) override;
    void draw() override;
    void loadAgain() override;
    void takeRoom() override;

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

    Scene scene_;  // the file it came from and its settings; its objects are the world's
    std::uint64_t sceneLoads_ = 0;
    FrameDrawer* drawer_ = nullptr;
};

}  // namespace escort

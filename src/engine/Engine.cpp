#include "engine/Engine.h"

#include <stdexcept>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/input/Taps.h"
#include "engine/physics/PhysicsSystem.h"

namespace escort {

Engine::Engine(EngineServices services)
    : World(*this, services.seed),
      store_(services.store, trace(), services.analytics),
      analytics_(services.analytics),
      assets_(std::move(services.assets)),
      screen_(services.screen),
      templates_(std::make_unique<TemplateLibrary>(assets_)),
      physics_(std::make_unique<PhysicsSystem>(*this)),
      audio_(clock(), trace(), templates_->sounds()),
      pulses_(clock(), trace())
{
    trace().setOutput(services.trace);
    analytics_.setTrace(&trace());
    // The physics follows the objects that carry its bodies and colliders.
    setFollower(physics_.get());
}

// Every object goes before the systems it took part in.
Engine::~Engine()
{
    endAll();
    setFollower(nullptr);
    analytics_.setTrace(nullptr);
}

// ---- scenes ----------------------------------------------------------------------------

void Engine::loadScene(const std::filesystem::path& file)
{
    Scene scene = loadSceneFile(file, *templates_);
    // A limit the scene meets as it is set up (a physics world full of solid objects) is the
    // file's to answer for, as a bad field is.
    try {
        loadScene(std::move(scene));
    } catch (const std::length_error& e) {
        throw LoadError(displayNameOf(file, assets_), "", "", e.what());
    }
}

void Engine::loadScene(Scene scene)
{
    unloadScene();
    std::vector<std::unique_ptr<SceneObject>> roots = std::move(scene.roots);
    scene_ = std::move(scene);
    clock().setFixedStep(scene_.settings.physicsStep);
    clock().setMaxFrameTime(scene_.settings.maxFrameTime);
    physics_->setGravity(scene_.settings.gravity);
    ++sceneLoads_;
    adoptRoots(std::move(roots));
    if (trace().enabled()) trace().write("scene", {{"name", scene_.name}});
    // The world of the scene before was hushed under its menu; this one's is heard.
    audio_.hearWorld();
    // A scene loads at the start and again after each level's end: what is saved now is kept
    // as the copy a value found damaged later falls back on.
    store_.keepCopy();
    createRoots();
    // After the creation hooks: the game has set the sound switch by now.
    audio_.playMusic(scene_.settings.music);
}

void Engine::takeRoom()
{
    physics_->makeRoom();
}

// A level's end loads its scene again from its file. A file that no longer loads (edited while
// the game plays) is a fault, and the level loads as it last did.
void Engine::loadAgain()
{
    const std::filesystem::path file = scene_.file;
    std::string lastGood = scene_.source;
    try {
        loadScene(file);
    } catch (const LoadError& e) {
        if (lastGood.empty()) throw;
        reportFault("load", scene_.name, e.what());
        loadScene(loadSceneAsOnceRead(file, std::move(lastGood), *templates_));
    }
}

void Engine::reloadSceneFromEditedFiles()
{
    auto templates = std::make_unique<TemplateLibrary>(assets_);
    Scene scene = loadSceneFile(scene_.file, *templates);
    editedTemplates_.push_back(std::move(templates_));
    templates_ = std::move(templates);
    loadScene(std::move(scene));
}

// ---- the systems of a frame (core/FrameLoop.cpp runs them in their places) ---------------

void Engine::takeInput()
{
    if (pointer_.wentDown) dispatchTaps(*this);
}

void Engine::stepPhysics(float seconds)
{
    physics_->step(seconds);
}

void Engine::draw()
{
    if (drawer_ != nullptr) drawer_->draw(*this);
}

}  // namespace escort

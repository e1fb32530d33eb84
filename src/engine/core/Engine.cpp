#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Cloning.h"
#include "engine/core/Guarded.h"
#include "engine/core/SceneTree.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsSystem.h"

namespace escort {

Engine::Engine(EngineServices services)
    : random_(services.seed),
      trace_(clock_),
      store_(services.store, trace_),
      analytics_(services.analytics),
      assets_(std::move(services.assets)),
      screen_(services.screen),
      templates_(std::make_unique<TemplateLibrary>(assets_)),
      physics_(std::make_unique<PhysicsSystem>(*this)),
      audio_(clock_, trace_, templates_->sounds()),
      pulses_(clock_, trace_)
{
    trace_.setOutput(services.trace);
    analytics_.setTrace(&trace_);
}

Engine::~Engine()
{
    unloadScene();
    for (auto& root : kept_) endTree(*root);
    dropRemoved();
    kept_.clear();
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
    scene_ = std::move(scene);
    clock_.setFixedStep(scene_.settings.physicsStep);
    clock_.setMaxFrameTime(scene_.settings.maxFrameTime);
    physics_->setGravity(scene_.settings.gravity);
    ++sceneLoads_;
    for (auto& root : scene_.roots) adopt(*root);
    if (trace_.enabled()) trace_.write("scene", {{"name", scene_.name}});
    // A scene loads at the start and again after each level's end: what is saved now is kept
    // as the copy a value found damaged later falls back on.
    store_.keepCopy();
    // All creation hooks of the scene run before any first-frame hook. A hook may move its
    // root to the kept objects, so walk a snapshot of the roots.
    std::vector<SceneObject*> roots;
    for (auto& root : scene_.roots) roots.push_back(root.get());
    for (SceneObject* root : roots) createActive(*root);
    makeRoom();
    // After the creation hooks: the game has set the sound switch by now.
    audio_.playMusic(scene_.settings.music);
}

// A level's end loads its scene again from its file. A file that no longer loads (edited while
// the game plays) is a fault, and the level loads as it last did.
void Engine::reloadRequested()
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

// The lists of what comes and goes get their room with the scene, as many as it has behaviours,
// so that the steady frames of play in which objects are shown or removed grow none of them.
void Engine::makeRoom()
{
    const std::size_t room = behaviours_.size() + joining_.size();
    joining_.reserve(room);
    // A join swaps these two: both need the room.
    behaviours_.reserve(2 * room);
    merged_.reserve(2 * room);
    pendingStart_.reserve(room);
    stillWaiting_.reserve(room);
    doomedObjects_.reserve(room);
    removing_.reserve(room);
    index_.makeRoom();
}

void Engine::unloadScene()
{
    for (auto& root : scene_.roots) endTree(*root);
    dropRemoved();
    scene_.roots.clear();
    doomedObjects_.clear();
    doomedComponents_.erase(
        std::remove_if(doomedComponents_.begin(), doomedComponents_.end(), [](Component* c) { return !c->isAlive(); }),
        doomedComponents_.end());
    scheduler_.dropEnded();
}

SceneObject* Engine::find(std::string_view path) const
{
    if (SceneObject* found = findPath(scene_.roots, path)) return found;
    return findPath(kept_, path);
}

SceneObject* Engine::findNamed(std::string_view name) const
{
    const auto named = [&](const SceneObject& o) { return o.name() == name; };
    if (SceneObject* found = findInWorld(*this, Walk::Active, named)) return found;
    return findInWorld(*this, Walk::Everything, named);
}

// ---- objects ---------------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent)
{
    return place(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject& Engine::clone(const SceneObject& original)
{
    auto copy = copyTree(original);
    copy->setName(original.name() + "(Clone)");
    ++clonesMade_;
    return place(std::move(copy), nullptr);
}

SceneObject& Engine::clone(const SceneObject& original, Vec3 position, Quat rotation)
{
    auto copy = copyTree(original);
    copy->setName(original.name() + "(Clone)");
    ++clonesMade_;
    copy->setLocalPosition(position);
    copy->setLocalRotation(rotation);
    return place(std::move(copy), nullptr);
}

SceneObject& Engine::clone(const SceneObject& original, SceneObject& parent)
{
    auto copy = copyTree(original);
    copy->setName(original.name() + "(Clone)");
    ++clonesMade_;
    return place(std::move(copy), &parent);
}

SceneObject& Engine::place(std::unique_ptr<SceneObject> tree, SceneObject* parent)
{
    SceneObject* placed = nullptr;
    if (parent != nullptr) {
        placed = &parent->addChild(std::move(tree));
    } else {
        scene_.roots.push_back(std::move(tree));
        placed = scene_.roots.back().get();
    }
    adopt(*placed);
    if (placed->isActive()) createActive(*placed);
    return *placed;
}

void Engine::destroy(SceneObject& object)
{
    if (object.destroyPending_ || !object.isLive()) return;
    object.destroyPending_ = true;
    doomedObjects_.push_back(&object);
}

void Engine::destroy(Component& component)
{
    if (!component.object().isLive()) return;
    if (std::find(doomedComponents_.begin(), doomedComponents_.end(), &component) == doomedComponents_.end())
        doomedComponents_.push_back(&component);
}

void Engine::keepAcrossLoads(SceneObject& object)
{
    SceneObject& root = object.root();
    if (root.survivesLoads_) return;
    const auto it =
        std::find_if(scene_.roots.begin(), scene_.roots.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == scene_.roots.end()) return;
    root.survivesLoads_ = true;
    kept_.push_back(std::move(*it));
    scene_.roots.erase(it);
    index_.rootKept();
}

// ---- life of components ----------------------------------------------------------------

// Makes a tree part of this engine: every component gets its place in the order, whether or
// not its object is active yet.
void Engine::adopt(SceneObject& root)
{
    visitTree(root, Walk::Everything, [&](SceneObject& object) {
        object.engine_ = this;
        index_.joined(object);
        for (const auto& component : object.components()) {
            component->order_ = nextOrder_++;
            index_.joined(*component);
        }
    });
}

// Creation hooks, depth first, for the active part of a tree.
void Engine::createActive(SceneObject& top)
{
    visitTree(top, Walk::Active, [&](SceneObject& object) {
        // A creation hook may add components; walk by index.
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            Component& component = *object.components()[i];
            if (!component.created_) create(component);
        }
    });
}

void Engine::create(Component& component)
{
    component.created_ = true;
    component.attach();
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        joining_.push_back(behaviour);
        pendingStart_.push_back(behaviour);
        guarded(*behaviour, "creation hook", [&] { behaviour->onCreate(); });
    }
}

void Engine::activated(SceneObject& object)
{
    createActive(object);
}

void Engine::componentAdded(Component& component)
{
    component.order_ = nextOrder_++;
    index_.joined(component);
    if (component.object().isActive()) create(component);
}

void Engine::reportFault(std::string_view kind, const std::string& where, std::string_view detail)
{
    ++faults_;
    if (trace_.enabled()) trace_.write("fault", {{"kind", kind}, {"where", where}, {"detail", detail}});
}

// ---- removal -----------------------------------------------------------------------------

// Ends the lifelines of a tree and lets built-in components leave their systems. Memory is
// freed later, once no list points at the tree any more.
void Engine::endTree(SceneObject& top)
{
    visitTree(top, Walk::Everything, [this](SceneObject& object) {
        for (const auto& component : object.components()) {
            if (component->created_) component->detach();
            component->line_.end();
            index_.left(*component);
        }
        object.line_.end();
        index_.left(object);
    });
}

void Engine::dropRemoved()
{
    const auto gone = [](const Behaviour* b) { return !b->isAlive(); };
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), gone), behaviours_.end());
    joining_.erase(std::remove_if(joining_.begin(), joining_.end(), gone), joining_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());
}

void Engine::removeDestroyed()
{
    if (doomedObjects_.empty() && doomedComponents_.empty()) return;
    for (Component* component : doomedComponents_) {
        if (!component->isAlive()) continue;
        if (component->created_) component->detach();
        component->line_.end();
        index_.left(*component);
    }
    for (SceneObject* object : doomedObjects_) endTree(*object);
    dropRemoved();

    for (Component* component : doomedComponents_) {
        auto& owned = component->object().components_;
        owned.erase(std::remove_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == component; }),
            owned.end());
    }
    doomedComponents_.clear();

    // An object under a destroyed parent goes with the parent. The list is walked from a copy
    // kept for the purpose, so neither list gives up its room.
    if (removing_.capacity() < doomedObjects_.size()) removing_.reserve(2 * doomedObjects_.size());
    removing_.assign(doomedObjects_.begin(), doomedObjects_.end());
    doomedObjects_.clear();
    for (SceneObject* object : removing_) {
        bool underDoomed = false;
        for (SceneObject* p = object->parent(); p != nullptr; p = p->parent())
            if (p->destroyPending_) underDoomed = true;
        if (underDoomed) continue;
        if (SceneObject* parent = object->parent()) {
            parent->detachChild(*object);
            continue;
        }
        for (auto* roots : {&scene_.roots, &kept_}) {
            const auto it =
                std::find_if(roots->begin(), roots->end(), [&](const auto& r) { return r.get() == object; });
            if (it != roots->end()) {
                roots->erase(it);
                break;
            }
        }
    }
}

}  // namespace escort

#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/BlockPool.h"
#include "engine/core/Cloning.h"
#include "engine/core/Guarded.h"
#include "engine/core/SceneTree.h"
#include "engine/core/TypeInfo.h"

namespace escort {

World::World(Engine& engine, std::uint64_t seed) : engine_(engine), random_(seed), trace_(clock_) { }

World::~World() = default;

// ---- scenes ----------------------------------------------------------------------------

void World::unloadScene()
{
    for (auto& root : roots_) endTree(*root);
    dropRemoved();
    roots_.clear();
    doomedObjects_.clear();
    doomedComponents_.erase(
        std::remove_if(doomedComponents_.begin(), doomedComponents_.end(), [](Component* c) { return !c->isAlive(); }),
        doomedComponents_.end());
    scheduler_.dropEnded();
}

void World::endAll()
{
    unloadScene();
    for (auto& root : kept_) endTree(*root);
    dropRemoved();
    kept_.clear();
}

void World::adoptRoots(std::vector<std::unique_ptr<SceneObject>> roots)
{
    roots_ = std::move(roots);
    for (auto& root : roots_) adopt(*root);
}

// All creation hooks of the scene run before any first-frame hook. A hook may move its root to
// the kept objects, so walk a snapshot of the roots.
void World::createRoots()
{
    std::vector<SceneObject*> roots;
    for (auto& root : roots_) roots.push_back(root.get());
    for (SceneObject* root : roots) createActive(*root);
    makeRoom();
    takeRoom();
    laidOut_ = false;
}

// The lists of what comes and goes get their room with the scene, as many as it has behaviours
// and a few besides, so that the steady frames of play in which objects are shown, cloned or
// removed grow none of them.
void World::makeRoom()
{
    // As many as the scene holds, and room for a few clones' more besides.
    const std::size_t room = behaviours_.size() + joining_.size() + kFewClones;
    joining_.reserve(room);
    // A join swaps these two: both need the room.
    behaviours_.reserve(2 * room);
    merged_.reserve(2 * room);
    joiningTickers_.reserve(room);
    for (Tickers* tickers : {&physicsTickers_, &frameTickers_, &lateTickers_}) {
        tickers->list.reserve(2 * room);
        tickers->merged.reserve(2 * room);
    }
    pendingStart_.reserve(room);
    stillWaiting_.reserve(room);
    doomedObjects_.reserve(room);
    removing_.reserve(room);
    index_.makeRoom();
    // Clones go to the root as play goes on; their objects, components and routines come from the
    // world's own heap, which takes room now for as many again as the scene holds.
    roots_.reserve(2 * roots_.size() + kFewClones);
    cloneMap_.reserve(kFewClones);
    scheduler_.makeRoom();
    BlockPool::takeRoom();
}

SceneObject* World::find(std::string_view path) const
{
    if (SceneObject* found = findPath(roots_, path)) return found;
    return findPath(kept_, path);
}

SceneObject* World::findNamed(std::string_view name) const
{
    const auto named = [&](const SceneObject& o) { return o.name() == name; };
    if (SceneObject* found = findInWorld(*this, Walk::Active, named)) return found;
    return findInWorld(*this, Walk::Everything, named);
}

// ---- objects ---------------------------------------------------------------------------

SceneObject& World::createObject(std::string name, SceneObject* parent)
{
    return place(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject& World::clone(const SceneObject& original)
{
    auto copy = copyTree(original, cloneMap_);
    copy->setName(original.name() + "(Clone)");
    ++clonesMade_;
    return place(std::move(copy), nullptr);
}

SceneObject& World::clone(const SceneObject& original, Vec3 position, Quat rotation)
{
    auto copy = copyTree(original, cloneMap_);
    copy->setName(original.name() + "(Clone)");
    ++clonesMade_;
    copy->setLocalPosition(position);
    copy->setLocalRotation(rotation);
    return place(std::move(copy), nullptr);
}

SceneObject& World::clone(const SceneObject& original, SceneObject& parent)
{
    auto copy = copyTree(original, cloneMap_);
    copy->setName(original.name() + "(Clone)");
    ++clonesMade_;
    return place(std::move(copy), &parent);
}

SceneObject& World::place(std::unique_ptr<SceneObject> tree, SceneObject* parent)
{
    SceneObject* placed = nullptr;
    if (parent != nullptr) {
        placed = &parent->addChild(std::move(tree));
    } else {
        roots_.push_back(std::move(tree));
        placed = roots_.back().get();
    }
    adopt(*placed);
    if (placed->isActive()) createActive(*placed);
    return *placed;
}

void World::destroy(SceneObject& object)
{
    if (object.destroyPending_ || !object.isLive()) return;
    object.destroyPending_ = true;
    doomedObjects_.push_back(&object);
}

void World::destroy(Component& component)
{
    if (!component.object().isLive()) return;
    if (std::find(doomedComponents_.begin(), doomedComponents_.end(), &component) == doomedComponents_.end())
        doomedComponents_.push_back(&component);
}

void World::keepAcrossLoads(SceneObject& object)
{
    SceneObject& root = object.root();
    if (root.survivesLoads_) return;
    const auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return;
    root.survivesLoads_ = true;
    kept_.push_back(std::move(*it));
    roots_.erase(it);
    index_.rootKept();
}

// ---- life of components ----------------------------------------------------------------

// Makes a tree part of this engine: every component gets its place in the order, whether or
// not its object is active yet.
void World::adopt(SceneObject& root)
{
    visitTree(root, Walk::Everything, [&](SceneObject& object) {
        object.world_ = this;
        index_.joined(object);
        for (const auto& component : object.components()) {
            component->order_ = nextOrder_++;
            index_.joined(*component);
        }
    });
}

// Creation hooks, depth first, for the active part of a tree.
void World::createActive(SceneObject& top)
{
    visitTree(top, Walk::Active, [&](SceneObject& object) {
        // A creation hook may add components; walk by index.
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            Component& component = *object.components()[i];
            if (!component.created_) create(component);
        }
    });
}

void World::create(Component& component)
{
    component.created_ = true;
    component.attach();
    if (component.type().behaviour) {
        auto* behaviour = static_cast<Behaviour*>(&component);
        joining_.push_back(behaviour);
        pendingStart_.push_back(behaviour);
        guarded(*behaviour, "creation hook", [&] { behaviour->onCreate(); });
    }
}

void World::activated(SceneObject& object)
{
    createActive(object);
}

void World::componentAdded(Component& component)
{
    component.order_ = nextOrder_++;
    index_.joined(component);
    if (component.object().isActive()) create(component);
}

void World::reportFault(std::string_view kind, const std::string& where, std::string_view detail)
{
    ++faults_;
    if (trace_.enabled()) trace_.write("fault", {{"kind", kind}, {"where", where}, {"detail", detail}});
}

// ---- removal -----------------------------------------------------------------------------

// Ends the lifelines of a tree and lets built-in components leave their systems. Memory is
// freed later, once no list points at the tree any more.
void World::endTree(SceneObject& top)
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

void World::dropRemoved()
{
    const auto gone = [](const Behaviour* b) { return !b->isAlive(); };
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), gone), behaviours_.end());
    for (Tickers* tickers : {&physicsTickers_, &frameTickers_, &lateTickers_})
        tickers->list.erase(std::remove_if(tickers->list.begin(), tickers->list.end(), gone), tickers->list.end());
    joining_.erase(std::remove_if(joining_.begin(), joining_.end(), gone), joining_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone), pendingStart_.end());
}

void World::removeDestroyed()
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
        for (auto* roots : {&roots_, &kept_}) {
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

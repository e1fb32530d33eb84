#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Lifeline.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace escort {

class Engine;
class World;

// One object of a scene: a name, a tag, its own active flag, a place in the hierarchy, a
// transform and an ordered list of components. Objects own their children and components.
class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    // From the world's own heap (BlockPool.h): cloning makes and destroying frees them in play.
    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* object, std::size_t size) noexcept { BlockPool::release(object, size); }

    const std::string& name() const noexcept { return name_; }
    void setName(std::string name);
    const std::string& tag() const noexcept { return tag_; }
    void setTag(std::string tag);

    // Active in the hierarchy: this object and all its ancestors are active.
    bool isActive() const noexcept;
    bool activeSelf() const noexcept { return activeSelf_; }
    // Switching on an object that was never active runs its creation hooks (and its
    // children's) at once, as a scene load would.
    void setActive(bool active);

    // Hierarchy.
    SceneObject* parent() const noexcept { return parent_; }
    std::size_t childCount() const noexcept { return children_.size(); }
    SceneObject& child(std::size_t index) const;  // past the end is a fault
    std::span<const std::unique_ptr<SceneObject>> children() const noexcept { return children_; }
    SceneObject* findChild(std::string_view name) const noexcept;
    SceneObject& addChild(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> detachChild(SceneObject& child);
    SceneObject& root() noexcept;
    const SceneObject& root() const noexcept;
    // Under a root that outlives scene loads (Engine::keepAcrossLoads), not in the scene itself.
    bool keptAcrossLoads() const noexcept { return root().survivesLoads_; }

    // Transform: local values, and world values derived through the parents.
    Vec3 localPosition() const noexcept { return localPosition_; }
    void setLocalPosition(Vec3 p) noexcept
    {
        localPosition_ = p;
        moved();
    }
    Quat localRotation() const noexcept { return localRotation_; }
    void setLocalRotation(Quat r) noexcept
    {
        localRotation_ = glm::normalize(r);
        moved();
    }
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const noexcept { return localScale_; }
    void setLocalScale(Vec3 s) noexcept
    {
        localScale_ = s;
        moved();
    }
    // Goes up whenever the object's place in the world may have changed: its own transform or an
    // ancestor's was set, or it was given another parent. Systems that follow objects compare it
    // with what they saw last, instead of working out every world transform every step.
    std::uint64_t placement() const noexcept { return placement_; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    Mat4 localToWorld() const;
    Mat4 localMatrix() const;

    // Moves by `offset` measured in the object's own axes (its scale does not stretch it).
    void translate(Vec3 offset);
    // Turns by Euler angles (degrees, z then x then y) about the object's own axes.
    void rotate(Vec3 degrees);

    // Components.
    std::span<const std::unique_ptr<Component>> components() const noexcept { return components_; }
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T> T* findComponent() const noexcept;
    // The first component of type T; none is a missing reference.
    template <class T> T& component() const;
    template <class T> std::vector<T*> findComponents() const;

    // The record the world's follower keeps of this object (World::follower, the physics), while
    // it follows it: then every move of the object, or of what is above it, is told to it.
    static constexpr std::uint32_t kNotFollowed = ~std::uint32_t{0};
    std::uint32_t followRecord() const noexcept { return followRecord_; }
    void setFollowRecord(std::uint32_t record) noexcept { followRecord_ = record; }

    // The world this object lives in, and the engine that world is; templates live in none.
    World* world() const noexcept { return world_; }
    Engine* engine() const noexcept;
    bool isLive() const noexcept { return world_ != nullptr; }
    bool isTemplate() const noexcept { return isTemplate_; }
    bool isDestroyed() const noexcept { return destroyPending_; }

    LifelineHandle lifeline() const noexcept { return line_; }
    // Path from the root, names joined by '/': for messages and the trace.
    std::string path() const;

private:
    friend class World;
    friend class TemplateLibrary;
    friend class SceneLoader;

    void moved() noexcept;  // this object and everything under it

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    bool survivesLoads_ = false;
    SceneObject* parent_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>, PoolAllocator<std::unique_ptr<SceneObject>>> children_;
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>> components_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = kNoRotation;
    Vec3 localScale_{1.0f};
    std::uint64_t placement_ = 0;
    std::uint32_t followRecord_ = kNotFollowed;
    LifelineHandle line_ = LifelineHandle::create();
};

[[noreturn]] void missingComponent(const SceneObject& object, const char* typeName);
const char* readableTypeName(const std::type_info& type);

template <class T> T* SceneObject::findComponent() const noexcept
{
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> T& SceneObject::component() const
{
    if (T* t = findComponent<T>()) return *t;
    missingComponent(*this, readableTypeName(typeid(T)));
}

template <class T> std::vector<T*> SceneObject::findComponents() const
{
    std::vector<T*> found;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

}  // namespace escort

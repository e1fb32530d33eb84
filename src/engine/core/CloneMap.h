#pragma once

#include <unordered_map>

#include "engine/core/Ref.h"

namespace escort {

class Component;
class SceneObject;

// Originals to copies, filled while a tree is cloned: references that point inside the copied
// tree are remapped to the copies; others are kept.
class CloneMap {
public:
    void add(const SceneObject& original, SceneObject& copy) { objects_[&original] = &copy; }
    void add(const Component& original, Component& copy) { components_[&original] = &copy; }

    SceneObject* copyOf(const SceneObject* original) const
    {
        const auto it = objects_.find(original);
        return it == objects_.end() ? nullptr : it->second;
    }
    Component* copyOf(const Component* original) const
    {
        const auto it = components_.find(original);
        return it == components_.end() ? nullptr : it->second;
    }

    template <class T> Ref<T> remap(const Ref<T>& ref) const;

private:
    std::unordered_map<const SceneObject*, SceneObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace escort

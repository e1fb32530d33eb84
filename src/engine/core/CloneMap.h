#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace escort {

class Component;
class SceneObject;

// Originals to copies, filled while a tree is cloned: references that point inside the copied
// tree are remapped to the copies; others are kept. Two flat lists, sorted once the tree is
// copied (seal) and looked up by halves; one map serves clone after clone, keeping its room.
class CloneMap {
public:
    void clear() noexcept
    {
        objects_.clear();
        components_.clear();
    }
    void reserve(std::size_t entries)
    {
        objects_.reserve(entries);
        components_.reserve(entries);
    }
    void add(const SceneObject& original, SceneObject& copy) { objects_.emplace_back(&original, &copy); }
    void add(const Component& original, Component& copy) { components_.emplace_back(&original, &copy); }
    // Every original added: lookups may begin.
    void seal()
    {
        std::sort(objects_.begin(), objects_.end());
        std::sort(components_.begin(), components_.end());
    }

    SceneObject* copyOf(const SceneObject* original) const { return find(objects_, original); }
    Component* copyOf(const Component* original) const { return find(components_, original); }

    template <class T> Ref<T> remap(const Ref<T>& ref) const;

private:
    template <class T> static T* find(const std::vector<std::pair<const T*, T*>>& list, const T* original)
    {
        const auto it = std::lower_bound(
            list.begin(), list.end(), original, [](const auto& entry, const T* key) { return entry.first < key; });
        return it != list.end() && it->first == original ? it->second : nullptr;
    }

    std::vector<std::pair<const SceneObject*, SceneObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace escort

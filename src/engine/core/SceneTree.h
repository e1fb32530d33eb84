#pragma once

// The one way to walk the scene tree and to find an object in it. Every walk goes depth first
// in scene order: an object, then each of its children in turn with everything under it.
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace escort {

// What a walk goes through.
enum class Walk {
    Everything,
    // What is active, walked down from a root: an object switched off is passed over with all
    // under it, so every object visited is active in the hierarchy.
    Active,
};

namespace detail {

// A visit returns nothing, or true to end the walk there (something was found).
template <class Visit, class Object> bool visitOne(Visit& visit, Object& object)
{
    if constexpr (std::is_same_v<std::invoke_result_t<Visit&, Object&>, bool>) {
        return visit(object);
    } else {
        visit(object);
        return false;
    }
}

// Children are taken by index, so that a visit may add children as it goes (a creation hook
// may clone under its own object).
template <class Object, class Visit> bool walkTree(Object& object, Walk walk, Visit& visit)
{
    if (walk == Walk::Active && !object.activeSelf()) return false;
    if (visitOne(visit, object)) return true;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        Object& child = *object.children()[i];
        if (walkTree(child, walk, visit)) return true;
    }
    return false;
}

}  // namespace detail

// Visits `top` and everything under it. `Object` is SceneObject or const SceneObject.
template <class Object, class Visit> void visitTree(Object& top, Walk walk, Visit&& visit)
{
    detail::walkTree(top, walk, visit);
}

// The first object of the tree, in walking order, that `wanted` accepts; none is nullptr.
template <class Object, class Wanted> Object* findInTree(Object& top, Walk walk, Wanted&& wanted)
{
    Object* found = nullptr;
    const auto visit = [&](Object& o) {
        if (!wanted(o)) return false;
        found = &o;
        return true;
    };
    detail::walkTree(top, walk, visit);
    return found;
}

// Over a list of roots, in order: a scene's, or the objects kept across loads.
using Roots = std::span<const std::unique_ptr<SceneObject>>;

template <class Visit> void visitRoots(Roots roots, Walk walk, Visit&& visit)
{
    for (const auto& root : roots)
        if (detail::walkTree(*root, walk, visit)) return;
}

template <class Wanted> SceneObject* findInRoots(Roots roots, Walk walk, Wanted&& wanted)
{
    for (const auto& root : roots)
        if (SceneObject* found = findInTree(*root, walk, wanted)) return found;
    return nullptr;
}

// Over everything a world holds: the scene's roots, then the objects kept across loads.
template <class Visit> void visitWorld(const World& world, Walk walk, Visit&& visit)
{
    for (const Roots roots : {world.roots(), world.keptAcrossLoads()})
        for (const auto& root : roots)
            if (detail::walkTree(*root, walk, visit)) return;
}

template <class Wanted> SceneObject* findInWorld(const World& world, Walk walk, Wanted&& wanted)
{
    for (const Roots roots : {world.roots(), world.keptAcrossLoads()})
        if (SceneObject* found = findInRoots(roots, walk, wanted)) return found;
    return nullptr;
}

// The object at `path` under `from`: "Body/Gun" names a child of `from`, then a child of that.
// Empty parts and "." stay where they are. None is nullptr.
SceneObject* findPath(SceneObject& from, std::string_view path);

// The object at `path` from a list of roots: its first part names a root, the rest is a path
// under it. Where roots share the name, the first under which the rest is found.
SceneObject* findPath(Roots roots, std::string_view path);

}  // namespace escort

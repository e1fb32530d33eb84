/*
 * Copies a tree of scene objects in two passes over the original. The first builds the objects
 * with fresh components and pairs each original with its copy in the map; the second copies field
 * values, with the map at hand to remap references. The map must be sealed between the two, since
 * its lookups search sorted lists.
 */
#include "engine/core/Cloning.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneTree.h"
#include "engine/core/TypeInfo.h"

namespace escort {

namespace {

std::unique_ptr<SceneObject> copyShape(const SceneObject& original, CloneMap& map)
{
    auto copy = std::make_unique<SceneObject>(original.name());
    copy->setTag(original.tag());
    copy->setLocalPosition(original.localPosition());
    copy->setLocalRotation(original.localRotation());
    copy->setLocalScale(original.localScale());
    if (!original.activeSelf()) copy->setActive(false);
    map.add(original, *copy);
    for (const auto& component : original.components()) {
        Component& added = copy->addComponent(ComponentRegistry::instance().make(component->type()));
        map.add(*component, added);
    }
    for (const auto& child : original.children()) copy->addChild(copyShape(*child, map));
    return copy;
}

void copyValues(const SceneObject& original, const CloneMap& map)
{
    visitTree(original, Walk::Everything, [&](const SceneObject& object) {
        for (const auto& component : object.components()) {
            // Not null here: copyShape paired every component of this same tree.
            Component& copy = *map.copyOf(component.get());
            // Runtime fields are skipped, so the copy keeps what its construction gave them.
            for (const auto& field : component->type().fields)
                if (field->access() != Access::Runtime) field->copy(*component, copy, map);
            if (component->type().behaviour)
                static_cast<Behaviour&>(copy).enabled = static_cast<const Behaviour&>(*component).enabled;
        }
    });
}

}  // namespace

std::unique_ptr<SceneObject> copyTree(const SceneObject& original, CloneMap& map)
{
    // A lent map may still hold the last clone's pairs.
    map.clear();
    auto copy = copyShape(original, map);
    map.seal();
    copyValues(original, map);
    return copy;
}

std::unique_ptr<SceneObject> copyTree(const SceneObject& original)
{
    CloneMap map;
    return copyTree(original, map);
}

}  // namespace escort

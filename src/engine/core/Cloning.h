#pragma once

#include <memory>

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"

namespace escort {

// A detached copy of an object with its children, components and field values. References
// that point inside the copied tree are remapped to the copies; others are kept. Names, tags,
// active flags and local transforms are copied as they are; the caller names the copy.
std::unique_ptr<SceneObject> copyTree(const SceneObject& original);
// The same, with a map of originals to copies lent for the purpose: its room, kept from clone to
// clone, is all it takes.
std::unique_ptr<SceneObject> copyTree(const SceneObject& original, CloneMap& map);

}  // namespace escort

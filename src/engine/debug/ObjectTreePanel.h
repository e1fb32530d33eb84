#pragma once
// The overlay's object tree: every object of the running world, and for the one picked its
// components and their fields, read through the reflection the scene files are loaded with.
// It names what the reflection names, and nothing of its own.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace escort {
class Engine;
class SceneObject;
}  // namespace escort

namespace escort::debug {

// A component's type and its fields as the scene files write them ("speed", "4.0").
struct ComponentFields {
    std::string type;
    std::vector<std::pair<std::string, std::string>> fields;
};

std::vector<ComponentFields> fieldsOf(const SceneObject& object);

class ObjectTreePanel {
public:
    // The tree and the picked object's fields, in the current ImGui window.
    void draw(Engine& engine);

private:
    void node(SceneObject& object);

    ObjectRef picked_;
};

}  // namespace escort::debug

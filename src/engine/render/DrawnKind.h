#pragma once
// What the drawing makes of a component, found from its C++ type once and then remembered by
// the address of that type's type_info. Two type_infos that differ are told apart by comparing
// their names as strings, and the scene walk asks eleven of them of every component every frame:
// that was a third of the time spent building a frame.

#include <array>
#include <cstdint>
#include <typeinfo>

namespace escort {
class Component;
}

namespace escort::render {

enum class DrawnKind : std::uint8_t {
    Other,
    Canvas,
    Anchor,
    AnimationPlayer,
    Animator,
    Light,
    MeshRenderer,
    SkinnedMeshRenderer,
    Effect,
    Sprite,
    FillImage,
    TextLabel,
};

class DrawnKinds {
public:
    // The component's own type decides, not a base of it.
    DrawnKind of(const Component& component);

private:
    static DrawnKind classify(const std::type_info& type);

    struct Slot {
        const std::type_info* type = nullptr;
        DrawnKind kind = DrawnKind::Other;
    };
    // Open addressing on the type_info's address; far more slots than a game has component
    // types, and never a heap allocation.
    std::array<Slot, 256> slots_{};
};

}  // namespace escort::render

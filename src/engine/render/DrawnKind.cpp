/*
 * Turns a component's dynamic type into the DrawnKind the renderer acts on. A lookup goes to a
 * small hash table keyed by the type_info's address, and only the first sight of an address runs
 * the chain of type comparisons. Lookups write to the table, so one DrawnKinds object must not be
 * used from several threads at once without a lock.
 */
#include "engine/render/DrawnKind.h"

#include <cstddef>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "engine/view/Effect.h"
#include "engine/view/Renderers.h"

namespace escort::render {

DrawnKind DrawnKinds::classify(const std::type_info& type)
{
    if (type == typeid(escort::Canvas)) return DrawnKind::Canvas;
    if (type == typeid(escort::Anchor)) return DrawnKind::Anchor;
    if (type == typeid(AnimationPlayer)) return DrawnKind::AnimationPlayer;
    if (type == typeid(Animator)) return DrawnKind::Animator;
    if (type == typeid(escort::Light)) return DrawnKind::Light;
    if (type == typeid(escort::MeshRenderer)) return DrawnKind::MeshRenderer;
    if (type == typeid(escort::SkinnedMeshRenderer)) return DrawnKind::SkinnedMeshRenderer;
    if (type == typeid(escort::Effect)) return DrawnKind::Effect;
    if (type == typeid(escort::Sprite)) return DrawnKind::Sprite;
    if (type == typeid(escort::FillImage)) return DrawnKind::FillImage;
    if (type == typeid(escort::TextLabel)) return DrawnKind::TextLabel;
    return DrawnKind::Other;
}

DrawnKind DrawnKinds::of(const Component& component)
{
    const std::type_info* type = &typeid(component);
    // The low four bits are dropped because alignment leaves them nearly the same in every
    // address.
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) % slots_.size();
    for (std::size_t probes = 0; probes < slots_.size(); ++probes, at = (at + 1) % slots_.size()) {
        Slot& slot = slots_[at];
        if (slot.type == type) return slot.kind;
        // Taken by another type: probe on. Slots are never emptied, so the first free one proves
        // this address is new.
        if (slot.type != nullptr) continue;
        slot.type = type;
        slot.kind = classify(*type);
        return slot.kind;
    }
    // All slots hold other types: still answered correctly, just not remembered.
    return classify(*type);
}

}  // namespace escort::render

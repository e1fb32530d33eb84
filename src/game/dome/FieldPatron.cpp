/*
 * Filters trigger contacts by what the other object is, then flips three switches: effect on, mesh
 * off, collider to trigger. Nothing here switches them back or records the contact, so a repeat
 * contact sets the same states again.
 */
#include "dome/FieldPatron.h"

#include <array>
#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/view/Renderers.h"

namespace escort {

namespace {
const bool registered = registerComponent<FieldPatron>("FieldPatron");

// Vehicles that take pickups as the dome does.
constexpr std::array<std::string_view, 9> kVehicleTags{
    "carBich", "carNorm", "carTop", "boat2", "boat1", "boat3", "plane2", "helicopter", "plane1"};

bool takesPickups(const SceneObject& other)
{
    // The dome is matched by object name and the vehicles by tag, so the scene must keep both
    // spellings.
    if (other.name() == "Field") return true;
    for (const std::string_view tag : kVehicleTags)
        if (other.tag() == tag) return true;
    return false;
}
}  // namespace

void FieldPatron::describe(TypeBuilder<FieldPatron>& t)
{
    t.field("pov", &FieldPatron::pov);
}

void FieldPatron::onTriggerContact(Collider& other)
{
    if (!takesPickups(other.object())) return;
    pov->setActive(true);
    object().component<MeshRenderer>().enabled = false;
    object().component<Collider>().setTrigger(true);
}

}  // namespace escort

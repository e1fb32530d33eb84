#include "dome/BonusPanel.h"

#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<BonusPanel>("BonusPanel");
}

void BonusPanel::describe(TypeBuilder<BonusPanel>& t)
{
    t.field("field", &BonusPanel::field);
}

void BonusPanel::onTriggerContact(Collider& other)
{
    if (other.object().name() != "hero") return;
    // A dome that shrank away on the ladder has completed the level: the hero runs on through
    // the panels left, and there is no multiplier to raise. A panel left without its dome in
    // the scene still stops at the reference.
    if (field.wasSet() && !field) return;
    field->x1 = nextRung(field->x1);
}

std::int32_t BonusPanel::nextRung(std::int32_t multiplier) noexcept
{
    switch (multiplier) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 5;
    case 5:
        return 7;
    case 7:
        return 10;
    case 10:
        return 12;
    case 12:
        return 15;
    case 15:
        return 20;
    case 20:
        return 25;
    default:
        return multiplier;
    }
}

}  // namespace escort

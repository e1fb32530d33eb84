#include "dome/BonusPanel.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<BonusPanel>("BonusPanel");
}

void BonusPanel::describe(TypeBuilder<BonusPanel>& t)
{
    t.field("field", &BonusPanel::field).field("rungSound", &BonusPanel::rungSound);
}

void BonusPanel::onTriggerContact(Collider& other)
{
    if (other.object().name() != "hero") return;
    // A dome that shrank away on the ladder has completed the level: the hero runs on through
    // the panels left, and there is no multiplier to raise. A panel left without its dome in
    // the scene still stops at the reference.
    if (field.wasSet() && !field) return;
    const std::int32_t before = field->x1;
    field->x1 = nextRung(before);
    if (field->x1 != before) engine().audio().play(rungSound, rungOf(field->x1) - 1);
}

std::int32_t BonusPanel::rungOf(std::int32_t multiplier) noexcept
{
    std::int32_t rung = 0;
    for (std::int32_t m = 1; m != multiplier; ++rung) {
        const std::int32_t next = nextRung(m);
        if (next == m) return 0;
        m = next;
    }
    return rung;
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

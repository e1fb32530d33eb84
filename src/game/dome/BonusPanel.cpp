#include "dome/BonusPanel.h"

#include "dome/Ladder.h"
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

}  // namespace escort

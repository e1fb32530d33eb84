#include "dome/BonusPanel.h"

#include "dome/Ladder.h"
#include "engine/Engine.h"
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
    const std::int32_t before = field->multiplier;
    field->multiplier = nextRung(before);
    if (field->multiplier != before) engine().audio().play(rungSound, rungOf(field->multiplier) - 1);
}

}  // namespace escort

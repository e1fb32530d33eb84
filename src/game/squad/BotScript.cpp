/*
 * Holds the roster of guards in two columns and walks them in formation. A recruit touching the
 * trigger is appended to the shorter column; loseGuard and spendGuard both take a guard out
 * through leave, which closes the gap. Each change keeps guard, flag, slot collider, column count
 * and the total posBot in step. The frame tick then trusts the flags alone to tell which slots to
 * move.
 */
#include "squad/BotScript.h"

#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<BotScript>("BotScript");

using Place = ObjectRef BotScript::*;

// Slots 0 to 3 of column 1 stand at EndPoint1 to 4 and of column 2 at EndPoint5 to 8; slots 4
// to 11 of column 1 at EndPoint2_1 to 8 and of column 2 at EndPoint2_9 to 16.
constexpr std::array<Place, 8> kFrontPlaces{&BotScript::EndPoint1, &BotScript::EndPoint2, &BotScript::EndPoint3,
    &BotScript::EndPoint4, &BotScript::EndPoint5, &BotScript::EndPoint6, &BotScript::EndPoint7, &BotScript::EndPoint8};
constexpr std::array<Place, 16> kRearPlaces{&BotScript::EndPoint2_1, &BotScript::EndPoint2_2, &BotScript::EndPoint2_3,
    &BotScript::EndPoint2_4, &BotScript::EndPoint2_5, &BotScript::EndPoint2_6, &BotScript::EndPoint2_7,
    &BotScript::EndPoint2_8, &BotScript::EndPoint2_9, &BotScript::EndPoint2_10, &BotScript::EndPoint2_11,
    &BotScript::EndPoint2_12, &BotScript::EndPoint2_13, &BotScript::EndPoint2_14, &BotScript::EndPoint2_15,
    &BotScript::EndPoint2_16};

constexpr float kTurnRate = 5.0f;  // share of the turn towards EndRotation per second

void setBox(SceneObject& slotCollider, bool on)
{
    slotCollider.component<BoxCollider>().setEnabled(on);
}
}  // namespace

void BotScript::describe(TypeBuilder<BotScript>& t)
{
    t.field("ohrana_1", &BotScript::ohrana_1)
        .field("ohrana_2", &BotScript::ohrana_2)
        .field("cel", &BotScript::cel)
        .field("cetnost_pos", &BotScript::cetnost_pos)
        .field("posBot_1", &BotScript::posBot_1)
        .field("posBot_2", &BotScript::posBot_2)
        .field("slot_1", &BotScript::slot_1)
        .field("slot_2", &BotScript::slot_2)
        .field("ohrana_Collider1", &BotScript::ohrana_Collider1)
        .field("ohrana_Collider2", &BotScript::ohrana_Collider2);
    // Field names count from 1 and the arrays from 0, so the order of both arrays decides which
    // member each name fills.
    for (std::size_t i = 0; i < kFrontPlaces.size(); ++i) t.field("EndPoint" + std::to_string(i + 1), kFrontPlaces[i]);
    for (std::size_t i = 0; i < kRearPlaces.size(); ++i) t.field("EndPoint2_" + std::to_string(i + 1), kRearPlaces[i]);
    t.field("EndRotation", &BotScript::EndRotation)
        .field("speed", &BotScript::speed)
        .field("countElement", &BotScript::countElement)
        .field("posBot", &BotScript::posBot)
        .field("scoreFinal", &BotScript::scoreFinal)
        .field("recruitSound", &BotScript::recruitSound)
        .field("lossSound", &BotScript::lossSound)
        .field("lossPulse", &BotScript::lossPulse)
        .field("countSound", &BotScript::countSound);
}

const ObjectRef& BotScript::place(bool firstColumn, std::int32_t slot) const
{
    if (slot < 0 || slot >= kSlotsPerColumn) indexOutOfRange(static_cast<std::size_t>(slot), kSlotsPerColumn);
    const auto i = static_cast<std::size_t>(slot);
    // For slot 2, column 1 gives index 2, EndPoint3, and column 2 gives index 6, EndPoint7. For
    // slot 5 they give rear indexes 1 and 9, EndPoint2_2 and EndPoint2_10.
    if (i < 4) return this->*kFrontPlaces[firstColumn ? i : i + 4];
    return this->*kRearPlaces[firstColumn ? i - 4 : i + 4];
}

// Binds references to the members of one column, so a change through the result, ++c.count for
// one, changes the squad itself. The order in the braces must follow that of the fields in Column.
BotScript::Column BotScript::column(bool firstColumn)
{
    if (firstColumn) return {ohrana_1, slot_1, ohrana_Collider1, posBot_1};
    return {ohrana_2, slot_2, ohrana_Collider2, posBot_2};
}

void BotScript::showCount()
{
    countElement->text = std::to_string(posBot);
}

void BotScript::onTriggerContact(Collider& other)
{
    if (other.object().name() != "ohranik") return;
    SceneObject& recruit = other.object();
    // Off first, so the same recruit is never taken twice, even by a full squad.
    recruit.component<BoxCollider>().setEnabled(false);

    // The shorter column; column 1 on a tie, so recruits alternate 1, 2, 1, ...
    const bool firstColumn = !(posBot_2 < posBot_1);
    Column c = column(firstColumn);
    // The column chosen is the shorter, so when it is full both are: the squad stops at 24.
    if (c.count >= kSlotsPerColumn) return;
    // Read before the count rises, the count is the first free slot: with 3 guards in slots 0 to
    // 2, the newcomer gets 3.
    const auto n = static_cast<std::size_t>(c.count);
    at(c.guards, n) = recruit;
    at(c.flags, n) = true;
    setBox(*at(c.colliders, n), true);
    ++posBot;
    ++c.count;
    showCount();
    // posBot already includes the newcomer, so the first recruit plays step 0.
    engine().audio().play(recruitSound, posBot - 1);
}

bool BotScript::leave(int x, bool firstColumn, bool spent)
{
    Column c = column(firstColumn);
    const std::int32_t n = c.count;
    // Also turns away a slot that has just been emptied: with 3 guards, x = 3 changes nothing.
    if (x < 0 || x >= n) return false;
    SceneObject& guard = *at(c.guards, static_cast<std::size_t>(x));
    if (spent) {
        guard.component<Animator>().setTrigger("dance");
    } else {
        guard.component<Animator>().enabled = false;  // frozen in its pose, left behind
        engine().audio().play(lossSound);
        engine().pulses().pulse(lossPulse);
    }

    // Everyone behind moves up a slot; it is always the last slot that is given up.
    for (std::int32_t i = x; i <= n - 2; ++i)
        at(c.guards, static_cast<std::size_t>(i)) = at(c.guards, static_cast<std::size_t>(i + 1));
    // With 5 guards and x = 1, those of slots 2 to 4 have moved to 1 to 3 and slot 4 is cleared.
    // The slots between stay occupied, so their flags and colliders need no change.
    const auto last = static_cast<std::size_t>(n - 1);
    at(c.guards, last) = ObjectRef();
    at(c.flags, last) = false;
    setBox(*at(c.colliders, last), false);
    --posBot;
    --c.count;
    showCount();
    return true;
}

void BotScript::loseGuard(int slot, bool firstColumn)
{
    leave(slot, firstColumn, false);
}

void BotScript::spendGuard(int slot, bool firstColumn)
{
    // An empty slot must neither raise the score nor sound.
    if (!leave(slot, firstColumn, true)) return;
    ++scoreFinal;
    engine().audio().play(countSound, scoreFinal - 1);
}

void BotScript::runToPlace(SceneObject& guard, const SceneObject& spot, float frameTime)
{
    guard.setPosition(moveTowards(guard.position(), spot.position(), speed * frameTime));
    const Vec3 facing = EndRotation->position() - guard.position();
    // Each frame turns by a share of what is left, 5/60 or about 8% at 60 frames a second, so the
    // turn slows as it nears its end.
    guard.setRotation(slerpClamped(guard.rotation(), rotationFacing(facing, guard.rotation()), frameTime * kTurnRate));
    // Set again every frame; FigureCues shows its join sign once the animator is in the state
    // "egle".
    guard.component<Animator>().setTrigger("egle");
}

void BotScript::onFrameTick()
{
    const float frameTime = engine().clock().frameTime();
    for (const bool firstColumn : {true, false}) {
        Column c = column(firstColumn);
        for (std::int32_t i = 0; i < kSlotsPerColumn; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            // A guard taken out by leave is no longer visited, so nothing here moves the lost or
            // the dancing one on.
            if (!at(c.flags, slot)) continue;
            runToPlace(*at(c.guards, slot), *place(firstColumn, i), frameTime);
        }
    }
}

}  // namespace escort

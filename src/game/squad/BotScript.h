#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/Pulse.h"
#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Widgets.h"

namespace escort {

// The escort squad: who holds which slot of the two columns, the squad counter, and the guards
// spent at the finish. Its object's trigger recruits; every frame each guard in the roster runs
// to the formation place of its slot and faces EndRotation.
//
// A column is always filled from slot 0 up: for a column of n guards, entries 0 to n-1 hold
// guards, their flags are true and their slot colliders are on; the rest are empty and off.
class BotScript final : public Behaviour {
public:
    static constexpr std::int32_t kSlotsPerColumn = 12;

    std::vector<ObjectRef> ohrana_1;
    std::vector<ObjectRef> ohrana_2;
    ObjectRef cel;
    bool cetnost_pos = false;
    std::int32_t posBot_1 = 0;
    std::int32_t posBot_2 = 0;
    std::vector<bool> slot_1;
    std::vector<bool> slot_2;
    std::vector<ObjectRef> ohrana_Collider1;
    std::vector<ObjectRef> ohrana_Collider2;
    ObjectRef EndPoint1, EndPoint2, EndPoint3, EndPoint4, EndPoint5, EndPoint6, EndPoint7, EndPoint8;
    ObjectRef EndPoint2_1, EndPoint2_2, EndPoint2_3, EndPoint2_4, EndPoint2_5, EndPoint2_6, EndPoint2_7, EndPoint2_8,
        EndPoint2_9, EndPoint2_10, EndPoint2_11, EndPoint2_12, EndPoint2_13, EndPoint2_14, EndPoint2_15, EndPoint2_16;
    ObjectRef EndRotation;
    float speed = 0.0f;
    Ref<TextLabel> countElement;
    std::int32_t posBot = 0;
    std::int32_t scoreFinal = 0;
    SoundName recruitSound;  // climbs with the squad
    SoundName lossSound;
    Pulse lossPulse = Pulse::None;
    SoundName countSound;  // each guard spent at the finish; climbs with the count

    static void describe(TypeBuilder<BotScript>& t);

    void onFrameTick() override;
    // The recruiting trigger: takes in objects named "ohranik".
    void onTriggerContact(Collider& other) override;

    // The guard in `slot` of column 1 (or 2) is lost: it freezes and stays behind, the guards
    // behind it close ranks.
    void loseGuard(int slot, bool firstColumn);
    // The guard in `slot` is spent at the finish: it dances, and it counts.
    void spendGuard(int slot, bool firstColumn);

    // The formation place of a slot (0 to 11) of column 1 or 2.
    const ObjectRef& place(bool firstColumn, std::int32_t slot) const;

private:
    struct Column {
        std::vector<ObjectRef>& guards;
        std::vector<bool>& flags;
        std::vector<ObjectRef>& colliders;
        std::int32_t& count;
    };
    Column column(bool firstColumn);
    // Takes the guard of slot x out of the roster; the last slot of the column is given up.
    // False when x names no occupied slot.
    bool leave(int x, bool firstColumn, bool spent);
    void showCount();
    void runToPlace(SceneObject& guard, const SceneObject& spot, float frameTime);
};

}  // namespace escort

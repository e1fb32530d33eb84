#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// The reward counter of the victory menu: counts the level's money up, pops a multiplier badge
// ("x3.0", its first child) beside it and, as the badge shrinks away, counts on to the money
// times the multiplier, the reward the coin shower will save.
class MultiShow final : public Behaviour {
public:
    SoundName tickSound;  // each step of either count-up; climbs step by step
    SoundName badgeSound;  // the multiplier badge popping in

    static void describe(TypeBuilder<MultiShow>& t);

    void onFirstFrame() override;

    Routine ShowStart(float i);
    Routine ShowFinal(float i);
    void Wait();

    // "x" and the multiplier with one decimal; a tenth that rounds up to ten carries into the
    // whole part (x3.0, not x2.10).
    static std::string badgeText(float multiplier);

private:
    std::int32_t coins = 0;
    float multi = 0.0f;
};

}  // namespace escort

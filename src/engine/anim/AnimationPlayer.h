#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// Plays one of its object's animation clips by name; the clips are the ones the game registers
// with the drawing (render/ClipTable.h).
class AnimationPlayer final : public Component {
public:
    std::string clip;  // playing now; empty when none
    float clipTime = 0.0f;  // seconds since it started; drawing advances it
    std::uint32_t plays = 0;

    static void describe(TypeBuilder<AnimationPlayer>& t) { t.field("clip", &AnimationPlayer::clip); }

    void play(const std::string& name)
    {
        clip = name;
        clipTime = 0.0f;
        ++plays;
    }

    // For drawing: moves the clip's clock on.
    void advance(float seconds)
    {
        if (!clip.empty()) clipTime += seconds;
    }
};

}  // namespace escort

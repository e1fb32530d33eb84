#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Widgets.h"

namespace escort {

// The dome's goal in one line, on its object's label: shown while the level waits for START
// and for `seconds` of the run after it, then faded out over `fade` seconds and switched off;
// at once when the level ends sooner, so that it never stands over the result screen. It
// counts scaled time, so the start screen, where the game stands still, keeps it up.
class Lesson final : public Behaviour {
public:
    float seconds = 4.0f;
    float fade = 0.6f;

    static void describe(TypeBuilder<Lesson>& t);

    void onFirstFrame() override;
    void onFrameTick() override;

private:
    float shown_ = 0.0f;
    float opacity_ = 1.0f;  // the label's own, faded from
};

}  // namespace escort

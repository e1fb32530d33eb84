#pragma once

#include <cstdint>

#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/time/Routine.h"
#include "engine/ui/Widgets.h"
#include "engine/view/Renderers.h"

namespace escort {

// The shield dome around the hero of the dome level, and the level's referee. It grows with
// every dome pickup it takes, counts coins, blinks while bullets strike it, freezes the people
// it touches, fills the progress bar while the run lasts, and ends the level: a failure when it
// has become small before the bonus ladder, a completion when it becomes small on the ladder or
// when the multiplier reaches the top rung.
class Field final : public Behaviour {
public:
    // The scenes know several fields by other names, kept in describe: "fail", "x", "z", "y",
    // "x1", "pobeda", "salut", "colCupol", "migColor", "migColor2", "meshCupol", "probitie",
    // "otbitie" (docs/architecture.md, the glossary).
    float scale = 0.0f;
    bool runOver = false;  // set by the failure and by either completion: the bar stops
    std::int32_t failLatch = 0;  // the failure runs while 0
    std::int32_t completionLatch = 0;  // a completion runs while 0
    std::int32_t victoryLatch = 0;  // victory mode is entered while 0
    std::int32_t multiplier = 1;  // raised by the bonus panels
    std::int32_t money = 0;
    bool victoryMode = false;  // the ladder has been reached: no failure from here on
    ObjectRef hero;
    Ref<TextLabel> moneyText;
    ObjectRef fireworks;
    Ref<FillImage> bar;
    float fill = 0.0f;
    std::int32_t levelNum = 0;
    Wait blinkWait{0.4f};  // one wait, shared by every blink routine
    Color restColour;
    Color growthColour;
    Color hitColour;
    Ref<MeshRenderer> skin;  // the scene names a renderer for the rest colour; then the dome's own
    Ref<TextLabel> levelText;
    float lerpTime = 0.0f;
    bool hitBlink = false;  // a bullet entered the dome
    bool growthBlink = false;  // a dome pickup was taken
    SoundName pickupSound;
    SoundName coinSound;
    SoundName bulletSound;  // a bullet entering the dome

    static void describe(TypeBuilder<Field>& t);

    void onFirstFrame() override;
    void onPhysicsTick() override;
    void onTriggerContact(Collider& other) override;

    // The blink routines, "Miganie" and "Miganie2": each ends its blink after the shared wait.
    Routine endHitBlink();
    Routine endGrowthBlink();

    // The dome's size at which it counts as small.
    static constexpr float kSmall = 3.6f;

private:
    void blendTowards(const Color& target);
    void applyScale();
};

}  // namespace escort

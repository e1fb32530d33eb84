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
    float scale = 0.0f;
    bool fail = false;
    std::int32_t x = 0;  // failure latch
    std::int32_t z = 0;  // completion latch
    std::int32_t y = 0;  // victory latch
    std::int32_t x1 = 1;  // multiplier, raised by the bonus panels
    std::int32_t money = 0;
    bool pobeda = false;  // victory mode: the ladder has been reached
    ObjectRef hero;
    Ref<TextLabel> moneyText;
    ObjectRef salut;
    Ref<FillImage> bar;
    float fill = 0.0f;
    std::int32_t levelNum = 0;
    Wait waitMig{0.4f};  // one wait, shared by every blink routine
    Color colCupol;
    Color migColor;
    Color migColor2;
    Ref<MeshRenderer> meshCupol;
    Ref<TextLabel> levelText;
    float lerpTime = 0.0f;
    bool probitie = false;  // hit blink: a bullet entered the dome
    bool otbitie = false;  // growth blink: a dome pickup was taken
    SoundName pickupSound;
    SoundName coinSound;
    SoundName bulletSound;  // a bullet entering the dome

    static void describe(TypeBuilder<Field>& t);

    void onFirstFrame() override;
    void onPhysicsTick() override;
    void onTriggerContact(Collider& other) override;

    Routine Miganie();
    Routine Miganie2();

    // The dome's size at which it counts as small.
    static constexpr float kSmall = 3.6f;

private:
    void blendTowards(const Color& target);
    void applyScale();
};

}  // namespace escort

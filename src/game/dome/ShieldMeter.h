#pragma once

#include "dome/Field.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Widgets.h"

namespace escort {

// The dome's strength at a glance: a bar that shows how far the dome stands above the size
// it fails at (empty there, full from `full` on), flashes `growColor` as each pickup grows it,
// and pulses in `lowColor`, its caption with it, while the dome is under `low`. It only reads
// the dome; a dome that is gone shows an empty bar.
class ShieldMeter final : public Behaviour {
public:
    Ref<Field> field;
    Ref<FillImage> bar;
    Ref<TextLabel> caption;
    float full = 12.0f;
    float low = 5.0f;
    Color growColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color lowColor{1.0f, 0.25f, 0.2f, 1.0f};
    float pulsesPerSecond = 3.0f;

    static void describe(TypeBuilder<ShieldMeter>& t);

    void onFirstFrame() override;
    void onFrameTick() override;

private:
    Color barColor_;
    Color captionColor_;
    float lastScale_ = 0.0f;
    float flash_ = 0.0f;  // 1 as a pickup lands, fading to 0
    float clock_ = 0.0f;
};

}  // namespace escort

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

// The result screen's builder, one per game scene. After the caller's delay it keeps the
// result for the screen's own components, fades a background in over the level and clones the
// victory or the defeat menu item by item, each after its own delay.
class FINISH_MENU final : public Behaviour {
public:
    float wait = 0.0f;
    ObjectRef text_canvas_template;
    ObjectRef background;
    float opacity = 50.0f;
    std::vector<ObjectRef> sprites;
    std::vector<ObjectRef> texts;
    std::vector<ObjectRef> models;
    std::vector<ObjectRef> sprites_lose;
    std::vector<ObjectRef> texts_lose;
    std::vector<ObjectRef> models_lose;
    static ObjectRef me;
    ObjectRef text_canvas;
    std::int32_t real_money = 0;
    float real_multiplier = 0.0f;
    SoundName music;  // under the result screen, from when it shows
    SoundName victorySound;
    Pulse victoryPulse = Pulse::None;
    SoundName defeatSound;
    // Whether the last result handed over was a failure, from the call on, before its delay:
    // figures told "dead" fall from then (results/LevelLost.h). Not a scene field.
    bool level_lost = false;
    // Whether a result has been handed over since the scene loaded, won or lost. Not a scene field.
    bool level_ended = false;

    static void describe(TypeBuilder<FINISH_MENU>& t);

    void onFirstFrame() override;

    Routine Finish2(bool is_completed, float delay, std::int32_t money, float multiplier);
    Routine Opacity(float i, Ref<Sprite> back);
    Routine InstSprite(ObjectRef item);
    Routine InstText(ObjectRef item);
    Routine InstModel(ObjectRef item);
};

}  // namespace escort

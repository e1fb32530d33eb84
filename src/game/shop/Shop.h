#pragma once

#include <string>

#include "engine/audio/Pulse.h"
#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Widgets.h"
#include "shop/Purchase.h"

namespace escort {

// The shop of the start screen: its button opens the panel of looks, its close button or a tap
// beside the panel closes it again. Each look on the panel (ShopLook) answers its own taps; the
// shop says what came of one on its line, in words and sound, and says how every look is shown.
class Shop final : public Behaviour {
public:
    ObjectRef panel;
    Ref<TextLabel> line;  // what came of the last tap
    std::string greeting;  // the line as the panel opens
    std::string boughtText;
    std::string putOnText;
    std::string tooDearText;
    // A look's label: its price, or one of these once it is bought.
    std::string wornText;
    std::string wearText;
    Color lineColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color tooDearColor{1.0f, 0.35f, 0.3f, 1.0f};  // the refusal, and a price the money cannot pay
    Color priceColor{1.0f, 0.82f, 0.25f, 1.0f};
    Color wornColor{0.6f, 1.0f, 0.6f, 1.0f};
    Color cardColor{0.12f, 0.16f, 0.36f, 0.9f};
    Color wornCardColor{0.15f, 0.45f, 0.3f, 0.95f};
    SoundName boughtSound;
    SoundName putOnSound;
    SoundName refusedSound;
    Pulse boughtPulse = Pulse::None;

    static void describe(TypeBuilder<Shop>& t);

    void openShop();
    void closeShop();

    // A look was tapped and this came of it.
    void answer(ShopAnswer answer);
};

}  // namespace escort

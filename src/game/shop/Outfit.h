#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "shop/Look.h"

namespace escort {

// On a figure that wears the looks of the shop: the hero of either level type, every guard of
// the runner. It dresses its figure in the look the save says its wearer has on, as that look's
// card in the shop shows it, and again whenever the choice changes; in its own clothes, as the
// scene gave them, for look 0, for a look never bought, or one the scene's shop does not sell.
class Outfit final : public Behaviour {
public:
    Wearer wearer = Wearer::Guard;

    static void describe(TypeBuilder<Outfit>& t) { t.field("wearer", &Outfit::wearer); }

    // Dressed as it is created, so that a guard of a layout switched on at the first frame
    // never shows its own clothes for a frame.
    void onCreate() override;
    void onFrameTick() override;

private:
    void follow();
    void dress(LookNumber look);

    std::string ownFigure_;
    Color ownColor_;
    LookNumber worn_;
};

}  // namespace escort

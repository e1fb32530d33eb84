#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Widgets.h"
#include "engine/view/Renderers.h"
#include "shop/Purchase.h"

namespace escort {

class Shop;

// One look on the shop's panel, on its card: its figure turning on the card is the look itself,
// as the hero or the guards will wear it (Outfit). A tap buys it, when the money saved pays
// for it, or puts it on. The card shows, afresh every frame, its price, red while the money
// cannot pay it, and once it is bought whether it is on.
class ShopLook final : public Behaviour {
public:
    LookNumber number;
    Wearer wearer = Wearer::Hero;
    std::int32_t price = 0;
    Ref<SkinnedMeshRenderer> preview;
    Ref<TextLabel> priceLabel;  // beside its coin, until it is bought
    Ref<Sprite> coin;
    Ref<TextLabel> stateLabel;  // once it is bought: whether it is on
    Ref<Shop> shop;

    static void describe(TypeBuilder<ShopLook>& t);

    void onFirstFrame() override;
    void onFrameTick() override;
    void onTap() override;

    LookOnSale onSale() const { return {number, wearer, price}; }

private:
    void show();
};

}  // namespace escort

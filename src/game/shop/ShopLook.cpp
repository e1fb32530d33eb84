/*
 * Shows one look on the shop's panel and handles its taps. A tap goes through buyOrPutOn to the
 * save, and the answer goes on to the shop. show keeps no state of its own but reads the save each
 * frame, so a card also changes when another look is bought or put on.
 */
#include "shop/ShopLook.h"

#include <string>

#include "engine/Engine.h"
#include "results/SavedKeys.h"
#include "shop/Shop.h"

namespace escort {

namespace {
const bool registered = registerComponent<ShopLook>("ShopLook");
}

void ShopLook::describe(TypeBuilder<ShopLook>& t)
{
    t.field("number", &ShopLook::number)
        .field("wearer", &ShopLook::wearer)
        .field("price", &ShopLook::price)
        .field("preview", &ShopLook::preview)
        .field("priceLabel", &ShopLook::priceLabel)
        .field("coin", &ShopLook::coin)
        .field("stateLabel", &ShopLook::stateLabel)
        .field("shop", &ShopLook::shop);
}

void ShopLook::onFirstFrame()
{
    show();
}

void ShopLook::onFrameTick()
{
    show();
}

void ShopLook::onTap()
{
    shop->answer(buyOrPutOn(engine().store(), onSale()));
    // Shown at once, without waiting for the next frame tick.
    show();
}

void ShopLook::show()
{
    const KeyValueStore& store = engine().store();
    const Shop& says = *shop;
    const bool bought = isBought(store, number);
    const bool on = wornBy(store, wearer) == number;
    object().component<Sprite>().color = on ? says.wornCardColor : says.cardColor;
    TextLabel& cost = *priceLabel;
    // Look 0 counts as bought, so it has neither coin nor price.
    coin->enabled = !bought;
    cost.text = bought ? "" : std::to_string(price);
    cost.color = store.read(kMoneyKey) >= price ? says.priceColor : says.tooDearColor;
    TextLabel& state = *stateLabel;
    state.text = !bought ? "" : on ? says.wornText : says.wearText;
    state.color = on ? says.wornColor : says.lineColor;
}

}  // namespace escort

/*
 * Opens and closes the panel of looks and tells the player what came of a tap. It decides nothing
 * about a purchase: the answer comes in ready made, and only the line, the sounds and the pulse
 * follow from it. The scene reaches openShop and closeShop by the names registered in describe.
 */
#include "shop/Shop.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"

namespace escort {

namespace {
const bool registered = registerComponent<Shop>("Shop");
}

void Shop::describe(TypeBuilder<Shop>& t)
{
    t.field("panel", &Shop::panel)
        .field("line", &Shop::line)
        .field("greeting", &Shop::greeting)
        .field("boughtText", &Shop::boughtText)
        .field("putOnText", &Shop::putOnText)
        .field("tooDearText", &Shop::tooDearText)
        .field("wornText", &Shop::wornText)
        .field("wearText", &Shop::wearText)
        .field("lineColor", &Shop::lineColor)
        .field("tooDearColor", &Shop::tooDearColor)
        .field("priceColor", &Shop::priceColor)
        .field("wornColor", &Shop::wornColor)
        .field("cardColor", &Shop::cardColor)
        .field("wornCardColor", &Shop::wornCardColor)
        .field("boughtSound", &Shop::boughtSound)
        .field("putOnSound", &Shop::putOnSound)
        .field("refusedSound", &Shop::refusedSound)
        .field("boughtPulse", &Shop::boughtPulse)
        .method<&Shop::openShop>("openShop")
        .method<&Shop::closeShop>("closeShop");
}

// Words and colour are both set again, so a refusal from the last visit does not greet the player.
void Shop::openShop()
{
    panel->setActive(true);
    TextLabel& said = *line;
    said.text = greeting;
    said.color = lineColor;
}

void Shop::closeShop()
{
    panel->setActive(false);
}

void Shop::answer(ShopAnswer answer)
{
    TextLabel& said = *line;
    // Reset before the cases, so the refusal's colour does not carry over to the next answer;
    // AlreadyOn changes the colour but keeps the words.
    said.color = lineColor;
    switch (answer) {
    case ShopAnswer::AlreadyOn:
        return;
    case ShopAnswer::PutOn:
        said.text = putOnText;
        engine().audio().play(putOnSound);
        return;
    case ShopAnswer::Bought:
        said.text = boughtText;
        engine().audio().play(boughtSound);
        engine().pulses().pulse(boughtPulse);
        return;
    case ShopAnswer::TooDear:
        said.text = tooDearText;
        said.color = tooDearColor;
        engine().audio().play(refusedSound);
        return;
    }
}

}  // namespace escort

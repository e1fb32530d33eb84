#include "shop/Outfit.h"

#include "engine/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/view/Renderers.h"
#include "shop/Purchase.h"
#include "shop/ShopLook.h"

namespace escort {

namespace {

const bool registered = registerComponent<Outfit>("Outfit");

// The card of that look in the scene's shop; the panel may be closed, or gone with the start
// screen.
const ShopLook* cardOf(const World& world, LookNumber look, Wearer wearer)
{
    const ShopLook* found = nullptr;
    findInWorld(world, Walk::Everything, [&](const SceneObject& o) {
        const ShopLook* card = o.findComponent<ShopLook>();
        if (card == nullptr || card->number != look || card->wearer != wearer) return false;
        found = card;
        return true;
    });
    return found;
}

}  // namespace

void Outfit::onCreate()
{
    const SkinnedMeshRenderer& figure = object().component<SkinnedMeshRenderer>();
    ownFigure_ = figure.figure;
    ownColor_ = figure.color;
    follow();
}

void Outfit::onFrameTick()
{
    follow();
}

// The choice is read afresh every frame: it changes in the shop, on the start screen.
void Outfit::follow()
{
    const LookNumber wanted = wornBy(engine().store(), wearer);
    if (wanted == worn_) return;
    // Taken as worn before dressing: a card that cannot dress it is not asked again every frame.
    worn_ = wanted;
    dress(wanted);
}

void Outfit::dress(LookNumber look)
{
    SkinnedMeshRenderer& figure = object().component<SkinnedMeshRenderer>();
    const ShopLook* card = look.value == 0 ? nullptr : cardOf(engine(), look, wearer);
    if (card == nullptr) {
        figure.figure = ownFigure_;
        figure.color = ownColor_;
        return;
    }
    const SkinnedMeshRenderer& shown = *card->preview;
    figure.figure = shown.figure;
    figure.color = shown.color;
}

}  // namespace escort

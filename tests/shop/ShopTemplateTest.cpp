// The shop's looks as the template sells them: each a bit of the looks bought of its own, drawn
// by a figure the game knows on the right person, the own clothes shown as the scenes dress
// the hero and the guards; and a look the file gets wrong is refused as the file is loaded.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/SceneTree.h"
#include "engine/render/FigureLook.h"
#include "look/People.h"
#include "shop/ShopLook.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

std::vector<const ShopLook*> cardsOf(const SceneObject& shop)
{
    std::vector<const ShopLook*> cards;
    visitTree(shop, Walk::Everything, [&](const SceneObject& o) {
        if (const auto* card = o.findComponent<ShopLook>()) cards.push_back(card);
    });
    return cards;
}

const SkinnedMeshRenderer& figureAt(const Scene& scene, std::string_view path)
{
    return findPath(scene.roots, path)->component<SkinnedMeshRenderer>();
}

TEST(ShopTemplate, EachLookIsABitOfItsOwnDrawnOnItsWearerAndTheOwnClothesAreTheScenes)
{
    TemplateLibrary templates(gameAssets());
    const std::vector<const ShopLook*> cards = cardsOf(templates.get("templates/shop/shop.json"));
    ASSERT_GE(cards.size(), 6u);
    std::set<int> bits;
    std::map<Wearer, const ShopLook*> own;
    for (const ShopLook* card : cards) {
        const SkinnedMeshRenderer& shown = *card->preview;
        SCOPED_TRACE("look " + std::to_string(card->number.value) + ", " + shown.figure);
        // A bit shared by two looks would buy both for the price of one.
        if (card->number.value == 0) {
            EXPECT_TRUE(own.emplace(card->wearer, card).second) << "one card of their own clothes each";
            EXPECT_EQ(card->price, 0);
        } else {
            EXPECT_TRUE(bits.insert(card->number.value).second);
            EXPECT_GT(card->price, 0);
        }
        const render::FigureLook& look = render::FigureLooks::instance().named(shown.figure);
        EXPECT_EQ(look.name, shown.figure) << "a figure the game draws, not the fallback";
        EXPECT_EQ(look.kind, int(card->wearer == Wearer::Hero ? look::Person::Hero : look::Person::Guard));
    }
    ASSERT_EQ(own.size(), 2u);

    const Scene runner = loadSceneFile(gameAssets() / "scenes" / "runner.json", templates);
    const Scene dome = loadSceneFile(gameAssets() / "scenes" / "dome.json", templates);
    const SkinnedMeshRenderer& guard = templates.get("templates/runner/recruit.json").component<SkinnedMeshRenderer>();
    for (const SkinnedMeshRenderer* dressed : {&figureAt(runner, "Hero/Figure"), &figureAt(dome, "Runner/hero")}) {
        EXPECT_EQ(own[Wearer::Hero]->preview->figure, dressed->figure);
        EXPECT_EQ(own[Wearer::Hero]->preview->color, dressed->color);
    }
    EXPECT_EQ(own[Wearer::Guard]->preview->figure, guard.figure);
    EXPECT_EQ(own[Wearer::Guard]->preview->color, guard.color);
}

TEST(ShopTemplate, ALookTheFileGetsWrongIsRefusedNamingItsField)
{
    const std::vector<std::pair<std::string, std::string>> wrong = {
        {R"("number": 31)", "ShopLook.number"},
        {R"("number": -1)", "ShopLook.number"},
        {R"("wearer": "thug")", "ShopLook.wearer"},
        {R"("wearer": 1)", "ShopLook.wearer"},
    };
    for (const auto& [field, named] : wrong) {
        SCOPED_TRACE(field);
        TestWorld world;
        try {
            world.load(R"({"objects": [{"name": "Card", "components": [{"type": "ShopLook", )" + field + "}]}]}");
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.field(), named);
            EXPECT_EQ(e.objectPath(), "Card");
        }
    }
}

}  // namespace
}  // namespace escort::test

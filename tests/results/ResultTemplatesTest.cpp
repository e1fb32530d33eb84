// The result screen as the game ships it: the templates under assets/templates/results, shown
// on the results scene, hold what the screen's components rely on.
#include <gtest/gtest.h>

#include "ResultWorld.h"
#include "engine/input/TapCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "engine/view/Renderers.h"
#include "results/EASY.h"
#include "results/FINISH_ANGLE.h"
#include "results/FINISH_SIZE.h"
#include "results/LightScript.h"
#include "results/Money_text.h"
#include "results/MultiShow.h"
#include "results/RESTART.h"
#include "results/Settings_button.h"
#include "results/TAKE_MONEY.h"
#include "results/sound_vibro.h"

namespace escort::test {
namespace {

// Runs the shipped results.json with the game's own assets, once per outcome, and inspects what
// the screen spawns. Each test loads the scene, steps a frame so that its components are up, calls
// the EASY facade with a result, and lets game time run past the delay given there before looking
// anything up by path. The fixture gives each test its own world. The coin shower test builds its
// worlds itself, because the screen size has to be set before the scene is loaded.
class ShippedResultScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.loadFile(gameAssets() / "scenes" / "results.json");
        world.step();
    }
    ResultWorld world{gameAssets()};
};

TEST_F(ShippedResultScreen, TheVictoryMenuHoldsEveryPartTheScreenNeeds)
{
    EASY::Complete(0.2f, 37, 3.0f);
    world.runFor(3.5);
    EXPECT_EQ(world.engine.faultCount(), 0u);

    const SceneObject& texts = world.object("ResultTexts(Clone)");
    EXPECT_NE(texts.child(0).findComponent<Money_text>(), nullptr);
    // The counter still reads 0 because Continue has not been tapped; the money reaches the store
    // only after that tap.
    EXPECT_EQ(texts.child(0).component<TextLabel>().text, "0");

    // The reward is money times multiplier: 37 × 3 = 111.
    EXPECT_EQ(world.component<TextLabel>("ResultTexts(Clone)/Reward(Clone)").text, "111");
    EXPECT_NE(world.engine.find("ResultTexts(Clone)/Reward(Clone)")->findComponent<MultiShow>(), nullptr);

    SceneObject& light = world.object("FinishMenu/FinishLight(Clone)");
    EXPECT_NE(light.findComponent<FINISH_SIZE>(), nullptr);
    EXPECT_NE(light.findComponent<FINISH_ANGLE>(), nullptr);
    // Compares addresses, so the published light must be this very object and not merely one with
    // the same name.
    EXPECT_EQ(LightScript::me.get(), &light);
    EXPECT_EQ(light.component<Sprite>().picture.name, "rays");

    const TAKE_MONEY& pile = world.component<TAKE_MONEY>("FinishMenu/CoinPile(Clone)");
    EXPECT_FALSE(pile.spray);
    EXPECT_FALSE(world.component<FINISH_SIZE>("FinishMenu/CoinPile(Clone)").destroy);
    EXPECT_EQ(TAKE_MONEY::me.get(), &world.object("FinishMenu/CoinPile(Clone)"));
    EXPECT_EQ(pile.target.get(), &texts.child(0));

    // This flag separates the two buttons: it is set on Continue and clear on the Retry of the
    // defeat menu.
    EXPECT_TRUE(world.component<RESTART>("FinishMenu/Continue(Clone)").give_money);
    EXPECT_NE(world.engine.find("FinishMenu/Continue(Clone)")->findComponent<TapCollider>(), nullptr);
    EXPECT_FALSE(world.exists("FinishMenu/Retry(Clone)"));
    EXPECT_NEAR(world.component<Sprite>("FinishMenu/ResultBackground(Clone)").color.a, 0.4f, 1e-6f);
}

TEST(ShippedResultScreenShapes, CoinsOfTheShowerLandOnTheMoneyCounterWhereverItIsDrawn)
{
    // On a 9:16 screen and on a tall phone, where the counter keeps to the top right corner.
    for (const Vec2 screen : {Vec2(1080, 1920), Vec2(400, 866)}) {
        ResultWorld world{gameAssets()};
        // The size is set before the load, so the canvases are laid out for this screen from their
        // first frame.
        world.engine.setScreenSize(screen);
        world.loadFile(gameAssets() / "scenes" / "results.json");
        world.step();
        EASY::Complete(0.0f, 37, 3.0f);
        world.runFor(3.0);
        // Column 3 of the transform is its translation, which gives the counter's position in
        // canvas space.
        const Vec2 counter(canvasTransform(world.object("ResultTexts(Clone)").child(0))[3]);
        // Both end points are read before the tap, so the bound below rests on the full length of
        // the flight. If they lie 500 units apart, a coin must be seen within 500 × 2 / 50 = 20.
        const Vec2 pile(world.object("FinishMenu/CoinPile(Clone)").localPosition());
        world.tap("Continue(Clone)");
        // Both canvases share one space, so the coins' last flight steps, each a fiftieth of the
        // way, end beside the counter: the closest seen is within two of them.
        const float beside = glm::length(counter - pile) * 2.0f / 50.0f;
        // Starts far beyond any distance on the screen, so if no coin is ever seen the check on it
        // fails.
        float closest = 1e9f;
        // Stops once the whole reward is stored, or after 200 frames of 0.01 s, so a shower that
        // never pays out fails the checks instead of looping for ever.
        for (int i = 0; i < 200 && world.store.read("money") < 111; ++i) {
            world.step();
            for (const auto& child : world.object("FinishMenu").children())
                if (child->name() == "Coin(Clone)")
                    closest = std::min(closest, glm::length(Vec2(child->localPosition()) - counter));
        }
        EXPECT_EQ(world.store.read("money"), 111) << screen.y;
        EXPECT_LT(closest, beside) << screen.y;
        // The saved level starts at its default of 1, so one completed level leaves 2.
        EXPECT_EQ(world.store.read("level"), 2) << screen.y;
    }
}

TEST_F(ShippedResultScreen, TheDefeatMenuOffersRetryAndTheSettingsSwitchesCarryTheirTags)
{
    EASY::Fail(0.1f);
    world.runFor(2.0);
    EXPECT_FALSE(world.component<RESTART>("FinishMenu/Retry(Clone)").give_money);
    EXPECT_FALSE(world.exists("FinishMenu/Continue(Clone)"));
    EXPECT_FALSE(world.exists("FinishMenu/CoinPile(Clone)"));

    SceneObject& gear = world.object("Settings/SettingsButton");
    EXPECT_NE(gear.findComponent<Settings_button>(), nullptr);
    SceneObject& panel = gear.child(0);
    EXPECT_FALSE(panel.activeSelf());
    world.tap("SettingsButton");
    // An assertion that ends the test, since the rest looks up and taps switches inside this
    // panel.
    ASSERT_TRUE(panel.activeSelf());
    for (const auto& [name, tag, sound] :
        {std::tuple{"SoundSwitch", "free_tag_1", true}, std::tuple{"VibroSwitch", "free_tag_2", false}}) {
        SceneObject* button = panel.findChild(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->tag(), tag);
        EXPECT_EQ(button->component<sound_vibro>().i_am_sound, sound);
        EXPECT_EQ(button->localScale(), Vec3(1.0f));
        EXPECT_NE(button->findComponent<TapCollider>(), nullptr);
    }
    world.tap("VibroSwitch");
    // A press is stored when the switch springs back a tenth of a second later, so 0.2 s is enough
    // for the default 1 to become 0 and the icon to change.
    world.runFor(0.2);
    EXPECT_EQ(world.store.read("vibro"), 0);
    EXPECT_EQ(world.component<Sprite>("Settings/SettingsButton/Panel/VibroSwitch").picture.name, "icon_vibro_off");
}

}  // namespace
}  // namespace escort::test

// The result screen's buttons and the settings switches: a press squashes the button and it
// acts when it springs back a tenth of a second later.
#include <gtest/gtest.h>

#include "ResultWorld.h"
#include "engine/input/TapCollider.h"
#include "engine/ui/Widgets.h"
#include "results/RESTART.h"
#include "results/TAKE_MONEY.h"

namespace escort::test {
namespace {

// Presses the buttons of a loaded scene through the engine's pointer and checks what follows in
// the objects, the store and the number of scene loads. The fixture loads the scene and runs one
// frame, since the buttons take their rest scale from it. A press finds a tap point by object
// name, holds the pointer for one frame and releases it in the next; the action comes a tenth of a
// second after the press, so tests run the world on before they look. Tests that need other
// starting settings write the store and load the scene again.
class MenuButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.loadFile(resultTestAssets() / "scenes" / "buttons.json");
        world.step();
    }
    // ASSERT_TRUE leaves only this helper when nothing can be tapped under the name; the calling
    // test records the failure and carries on.
    void press(std::string_view name)
    {
        const std::optional<Vec2> at = tapPointOf(world.engine, name);
        ASSERT_TRUE(at.has_value()) << name;
        pressAt(*at);
    }
    // Takes a bare point, so a test can also tap where a button has stopped answering. Two frames
    // pass before it returns: wentDown must be true for just one frame, or the press would be seen
    // again.
    void pressAt(Vec2 at)
    {
        Pointer& pointer = world.engine.pointer();
        pointer.position = at;
        pointer.held = pointer.wentDown = true;
        world.step();
        pointer.held = pointer.wentDown = false;
        world.step();
    }
    std::string picture(std::string_view path) { return world.component<Sprite>(path).picture.name; }

    ResultWorld world;
};

TEST_F(MenuButtons, ContinueSquashesTakesTheRewardAndAdvancesTheLevelThenTheShowerReloads)
{
    world.store.write("level", 4);
    const std::uint64_t loads = world.engine.sceneLoads();
    SceneObject& button = world.object("Menu/Continue");
    // The spring-back goes to the scale of the first frame, whatever came since.
    button.setLocalScale(Vec3(30, 10, 2));
    const double pressed = world.now();
    press("Continue");
    // The squash takes 5% off the current width and height, 30 to 28.5 and 10 to 9.5, and leaves z
    // alone.
    EXPECT_NEAR(button.localScale().x, 28.5f, 1e-4f);
    EXPECT_NEAR(button.localScale().y, 9.5f, 1e-4f);
    EXPECT_EQ(button.localScale().z, 2.0f);
    // The press removes the collider, which is what keeps a second tap from acting.
    EXPECT_EQ(button.findComponent<TapCollider>(), nullptr);
    const double advanced = world.until([&] { return world.store.read("level") == 5; }, 1.0) - pressed;
    EXPECT_NEAR(advanced, 0.1, ResultWorld::kFrame + 1e-6);
    EXPECT_EQ(button.localScale(), Vec3(20, 8, 1));
    EXPECT_TRUE(world.component<TAKE_MONEY>("Menu/Pile").spray);
    // With a reward to pay out, the reload waits for the coin shower, so the level is saved well
    // before the scene goes.
    EXPECT_EQ(world.engine.sceneLoads(), loads);
    // The button just sets the spray flag; the pile has picked it up after the next frame.
    world.step();
    EXPECT_EQ(ResultWorld::field(world.component<TAKE_MONEY>("Menu/Pile"), "spraying"), true);
    // The reload happens within this run and replaces the scene that `button` belongs to, so the
    // reference is not used after it.
    world.runFor(3.0);
    EXPECT_EQ(world.engine.sceneLoads(), loads + 1);
    EXPECT_EQ(world.store.read("level"), 5);
}

TEST_F(MenuButtons, RetryReloadsATenthOfASecondAfterThePressAndLeavesTheLevel)
{
    const std::uint64_t loads = world.engine.sceneLoads();
    const double pressed = world.now();
    press("Retry");
    // Watches the load counter, since the reload replaces the button itself.
    const double reloaded = world.until([&] { return world.engine.sceneLoads() > loads; }, 1.0) - pressed;
    EXPECT_NEAR(reloaded, 0.1, ResultWorld::kFrame + 1e-6);
    EXPECT_EQ(world.store.read("level"), 1);
}

TEST_F(MenuButtons, ASecondTapOnAPressedButtonDoesNothing)
{
    // The point is taken before the first press, because afterwards tapPointOf finds none for this
    // button.
    const Vec2 at = *tapPointOf(world.engine, "Continue");
    pressAt(at);
    pressAt(at);
    world.runFor(0.5);
    // From the starting level 1, one press gives 2; a second one taking effect would give 3.
    EXPECT_EQ(world.store.read("level"), 2);
    EXPECT_FALSE(tapPointOf(world.engine, "Continue").has_value());
}

TEST_F(MenuButtons, ASwitchFlipsItsPictureAndStoresOneOrZeroByItsTag)
{
    world.store.write("sound", 0);
    world.store.write("vibro", 5);
    // The switches take their pictures from the store when the scene starts, and SetUp has already
    // loaded it once, so new settings need another load.
    world.loadFile(resultTestAssets() / "scenes" / "buttons.json");
    world.step();
    // The switches sit in a panel that starts inactive and offer no tap point until the gear opens
    // it.
    press("Gear");
    EXPECT_EQ(picture("Settings/Gear/Panel/Sound"), "icon_sound_off");
    // The stored 5 shows as on, just as 1 does; the press below turns it into 0.
    EXPECT_EQ(picture("Settings/Gear/Panel/Vibro"), "icon_vibro_on");

    press("Sound");
    EXPECT_EQ(world.object("Settings/Gear/Panel/Sound").localScale(), Vec3(0.9f, 0.9f, 1.0f));
    world.runFor(0.1);
    EXPECT_EQ(picture("Settings/Gear/Panel/Sound"), "icon_sound_on");
    EXPECT_EQ(world.store.read("sound"), 1);
    EXPECT_EQ(world.object("Settings/Gear/Panel/Sound").localScale(), Vec3(1.0f));
    press("Sound");
    world.runFor(0.1);
    EXPECT_EQ(picture("Settings/Gear/Panel/Sound"), "icon_sound_off");
    EXPECT_EQ(world.store.read("sound"), 0);

    press("Vibro");
    world.runFor(0.1);
    EXPECT_EQ(picture("Settings/Gear/Panel/Vibro"), "icon_vibro_off");
    EXPECT_EQ(world.store.read("vibro"), 0);
}

TEST_F(MenuButtons, TwoQuickPressesFlipTwiceAndEndAsTheyBegan)
{
    press("Gear");
    press("Sound");
    press("Sound");
    world.runFor(0.2);
    EXPECT_EQ(picture("Settings/Gear/Panel/Sound"), "icon_sound_on");
    EXPECT_EQ(world.store.read("sound"), 1);
    // Both spring-backs wrote: first 0, then 1.
    const std::vector<int> sound = writesOf(world.traced(), "sound");
    // Guards the end() - 2 below. Just the last two writes are compared, as the trace may hold
    // earlier ones.
    ASSERT_GE(sound.size(), 2u);
    EXPECT_EQ(std::vector<int>(sound.end() - 2, sound.end()), (std::vector<int>{0, 1}));
}

TEST_F(MenuButtons, TheTagNotTheStartingSettingChoosesWhatAPressFlipsAndTheScaleReturnsToOne)
{
    world.store.write("sound", 0);
    world.loadFile(resultTestAssets() / "scenes" / "buttons.json");
    world.step();
    press("Gear");
    // It starts by showing the sound setting, off.
    EXPECT_EQ(picture("Settings/Gear/Panel/Odd"), "icon_sound_off");
    press("Odd");
    world.runFor(0.1);
    EXPECT_EQ(picture("Settings/Gear/Panel/Odd"), "icon_sound_on");
    // The picture went from off to on, so 1 is written, but under the key chosen by the tag; the
    // sound setting it showed at first keeps its 0.
    EXPECT_EQ(world.store.read("vibro"), 1);
    EXPECT_EQ(world.store.read("sound"), 0);
    EXPECT_EQ(world.object("Settings/Gear/Panel/Odd").localScale(), Vec3(1.0f));
}

TEST_F(MenuButtons, TheGearOpensAndClosesThePanel)
{
    SceneObject& panel = world.object("Settings/Gear/Panel");
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(tapPointOf(world.engine, "Sound").has_value());
    press("Gear");
    EXPECT_TRUE(panel.activeSelf());
    press("Gear");
    EXPECT_FALSE(panel.activeSelf());
}

TEST(MenuButtonFaults, WithoutAPileOrARestScaleTheButtonStopsWhereItMust)
{
    ResultWorld world;
    world.load(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
        {"name": "Continue", "position": [-12, -30, 0], "scale": [20, 8, 1],
         "components": [{"type": "TapCollider"}, {"type": "RESTART"}, {"type": "FINISH_SIZE", "appear": false}]},
        {"name": "Stuck", "position": [12, -30, 0], "scale": [20, 8, 1],
         "components": [{"type": "TapCollider"}, {"type": "RESTART", "give_money": false}]}]}]})");
    // The static reference may still be set from an earlier test, and this case needs it empty.
    TAKE_MONEY::me = ObjectRef();
    world.store.write("level", 3);
    world.step();
    // Changes the scale after the first frame, so that a return to (20, 8, 1) can only come from
    // the remembered rest scale.
    world.object("Menu/Continue").setLocalScale(Vec3(1));
    world.tap("Continue");
    world.tap("Stuck");
    world.runFor(0.3);
    // The scale came back, but with no pile there is no shower and no new level.
    EXPECT_EQ(world.object("Menu/Continue").localScale(), Vec3(20, 8, 1));
    EXPECT_EQ(world.store.read("level"), 3);
    // Without its rest scale the button stays pressed and nothing reloads.
    EXPECT_NEAR(world.object("Menu/Stuck").localScale().x, 19.0f, 1e-4f);
    // Stuck has no FINISH_SIZE, the component that keeps the rest scale; its action stops at the
    // spring-back, before the reload.
    EXPECT_EQ(world.engine.reloadPending(), false);
    // One fault for each button: Continue for the missing pile, Stuck for the missing rest scale.
    EXPECT_EQ(world.engine.faultCount(), 2u);
}

}  // namespace
}  // namespace escort::test

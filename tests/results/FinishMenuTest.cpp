// The finish menu's timeline: after the caller's delay the result is kept, the background fades
// in and each item appears after its own delay; a continue button waits a second longer when
// the reward is multiplied.
#include <gtest/gtest.h>

#include "ResultWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "results/EASY.h"
#include "results/FINISH_MENU.h"

namespace escort::test {
namespace {

// Checks what the finish menu shows after a result, and when, by running small JSON scenes frame
// by frame. menuScene splices a test's menu fields into a fixed scene with the facade, a camera
// and the menu. A test loads it, steps once so that the menu registers itself in FINISH_MENU::me,
// and then calls EASY::Complete or EASY::Fail, which throw when that reference is missing. The
// reference is static and outlives a world, so it can carry over between tests. watchCompletion
// turns a run into times since the call; other tests look at the objects, kept values, trace and
// fault count afterwards.
std::string menuScene(const std::string& menuFields)
{
    // The fixed part ends in a comma, so menuFields must hold at least one JSON member and no
    // trailing comma of its own; an empty string would leave invalid JSON.
    return R"({"objects": [
      {"name": "EASY", "components": [{"type": "EASY"}]},
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "FINISH_MENU",
        "text_canvas_template": {"template": "templates/text_canvas.json"}, )" +
        menuFields + R"(}]}]})";
}

// Item delays and clone names come from the templates, not from here. Counted from the end of the
// call's delay plus this 0.5 s wait, the tests expect the title after 0.1 s, Continue and Retry
// after 0.2 s, the banner after 0.3 s and the model after 0.4 s.
const std::string kFullMenu = menuScene(R"(
    "wait": 0.5, "background": {"template": "templates/background.json"},
    "sprites": [{"template": "templates/banner.json"}, {"template": "templates/continue.json"}],
    "texts": [{"template": "templates/title.json"}],
    "models": [{"template": "templates/coin_model.json"}],
    "sprites_lose": [{"template": "templates/retry.json"}])");

// Seconds since the call; -1 means not seen, so a part that never shows fails its EXPECT_NEAR.
struct MenuTimes {
    double values = -1, laid = -1, firstOpacity = -1, fullOpacity = -1, banner = -1, button = -1, title = -1,
           model = -1;
};

// Runs a result from the call on and notes when each part of the screen first shows.
MenuTimes watchCompletion(ResultWorld& world, float multiplier)
{
    const double called = world.now();
    EASY::Complete(1.0f, 4, multiplier);
    MenuTimes times;
    const auto since = [&](double& slot, bool happened) {
        // The first sighting wins: once a slot is set, later frames leave it alone.
        if (slot < 0 && happened) slot = world.now() - called;
    };
    // Three seconds cover the latest expected part, the multiplied Continue button at 2.7 s.
    while (world.now() - called < 3.0) {
        world.step();
        const FINISH_MENU& menu = world.component<FINISH_MENU>("Menu");
        since(times.values, menu.real_money == 4);
        SceneObject* back = world.engine.find("Menu/Back(Clone)");
        since(times.laid, back != nullptr);
        if (back != nullptr) {
            const float a = back->component<Sprite>().color.a;
            // The background exists from the end of the delay but stays transparent through the
            // wait, so being there and being visible are timed apart.
            since(times.firstOpacity, a > 0.0f);
            // Without an "opacity" field the fade ends at alpha 0.5; the tolerance absorbs float
            // rounding.
            since(times.fullOpacity, std::abs(a - 0.5f) < 1e-6f);
        }
        since(times.banner, world.exists("Menu/Banner(Clone)"));
        since(times.button, world.exists("Menu/Continue(Clone)"));
        since(times.title, world.exists("TextCanvas(Clone)/Title(Clone)"));
        since(times.model, world.exists("Menu/Pile(Clone)"));
    }
    return times;
}

TEST(FinishMenu, ACompletionUnfoldsOnItsTimelineAndTheContinueButtonWaitsForTheMultiplier)
{
    ResultWorld world;
    world.load(kFullMenu);
    // The menu sets FINISH_MENU::me in its first frame; without this step the call would throw a
    // Fault.
    world.step();
    const MenuTimes times = watchCompletion(world, 4.0f);
    EXPECT_NEAR(times.values, 1.0, 1e-6);
    EXPECT_NEAR(times.laid, 1.0, 1e-6);
    EXPECT_NEAR(times.firstOpacity, 1.5, 1e-6);
    // The fade starts at 1.0 + 0.5 = 1.5 s and takes 0.18 s.
    EXPECT_NEAR(times.fullOpacity, 1.68, 1e-6);
    EXPECT_NEAR(times.title, 1.6, 1e-6);
    EXPECT_NEAR(times.banner, 1.8, 1e-6);
    EXPECT_NEAR(times.model, 1.9, 1e-6);
    // 1.0 delay + 0.5 wait + 0.2 for the item + 1.0 extra for the multiplier of 4.
    EXPECT_NEAR(times.button, 2.7, 1e-6);

    const FINISH_MENU& menu = world.component<FINISH_MENU>("Menu");
    EXPECT_EQ(menu.real_money, 4);
    EXPECT_EQ(menu.real_multiplier, 4.0f);
    EXPECT_EQ(fieldsOf(only(world.traced(), "result")),
        (std::vector<nlohmann::json>{{{"completed", true}, {"delay", 1.0}, {"money", 4}, {"multiplier", 4.0}}}));

    // Each clone stands where its template says, under its parent, with the template's order.
    SceneObject& banner = world.object("Menu/Banner(Clone)");
    EXPECT_EQ(banner.localPosition(), Vec3(0, 20, 0));
    EXPECT_NEAR(banner.localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(banner.localScale(), Vec3(40, 10, 1));
    EXPECT_EQ(banner.component<Sprite>().sortingOrder, 5);
    SceneObject& back = world.object("Menu/Back(Clone)");
    EXPECT_EQ(back.localScale(), Vec3(120, 100, 1));
    EXPECT_EQ(back.component<Sprite>().sortingOrder, 0);
    EXPECT_EQ(back.component<Sprite>().color, (Color{1, 1, 1, 0.5f}));
    // The text canvas keeps the money counter first; the text item comes after it.
    SceneObject& canvas = world.object("TextCanvas(Clone)");
    EXPECT_EQ(canvas.child(0).name(), "Counter");
    EXPECT_EQ(canvas.child(1).component<TextLabel>().text, "VICTORY");
    EXPECT_EQ(world.object("Menu/Pile(Clone)").localPosition(), Vec3(0, -5, -10));
    EXPECT_EQ(world.engine.faultCount(), 0u);
}

TEST(FinishMenu, TheExtraSecondGoesOnlyWithAMultiplierAbove1Point01)
{
    // 1.01f sits on the threshold and gets no extra second, so the comparison is strict.
    for (const auto& [multiplier, shown] : {std::pair{1.0f, 1.7}, {1.01f, 1.7}, {1.02f, 2.7}}) {
        ResultWorld world;
        world.load(kFullMenu);
        world.step();
        EXPECT_NEAR(watchCompletion(world, multiplier).button, shown, 1e-6) << multiplier;
    }
}

TEST(FinishMenu, TheMenuClonesItsTextCanvasAndBindsBothCanvasesToTheMainCamera)
{
    ResultWorld world;
    world.load(kFullMenu);
    // An earlier test may have left the static reference set, so this asks whether it points into
    // this engine, not whether it is empty.
    EXPECT_FALSE(FINISH_MENU::me && FINISH_MENU::me->engine() == &world.engine);
    world.step();
    SceneObject& menu = world.object("Menu");
    EXPECT_EQ(FINISH_MENU::me.get(), &menu);
    SceneObject& canvas = world.object("TextCanvas(Clone)");
    // The text canvas is a root object, which is why its paths start at "TextCanvas(Clone)" and
    // not at "Menu".
    EXPECT_EQ(canvas.parent(), nullptr);
    EXPECT_EQ(menu.component<FINISH_MENU>().text_canvas.get(), &canvas);
    const Camera* camera = &world.component<Camera>("Camera");
    EXPECT_EQ(menu.component<Canvas>().camera.get(), camera);
    EXPECT_EQ(canvas.component<Canvas>().camera.get(), camera);
}

TEST(FinishMenu, AFailureStoresZeroAndShowsTheDefeatListWithoutTheExtraSecond)
{
    ResultWorld world;
    world.load(kFullMenu);
    world.step();
    const double called = world.now();
    EASY::Fail(0.1f);
    // No frame has run since the call, so the trace line is written by the call itself and not
    // when the delay ends.
    EXPECT_EQ(fieldsOf(only(world.traced(), "result")),
        (std::vector<nlohmann::json>{{{"completed", false}, {"delay", 0.1}, {"money", 0}, {"multiplier", 0.0}}}));
    const double retry = world.untilExists("Menu/Retry(Clone)") - called;
    EXPECT_NEAR(retry, 0.1 + 0.5 + 0.2, 1e-6);
    // By now 2.8 s have passed since the call, longer than any item of the victory lists would
    // need, so their absence below means something.
    world.runFor(2.0);
    const FINISH_MENU& menu = world.component<FINISH_MENU>("Menu");
    EXPECT_EQ(menu.real_money, 0);
    EXPECT_EQ(menu.real_multiplier, 0.0f);
    EXPECT_FALSE(world.exists("Menu/Banner(Clone)"));
    EXPECT_FALSE(world.exists("Menu/Continue(Clone)"));
    // The one child is the template's money counter; the victory title was not added.
    EXPECT_EQ(world.object("TextCanvas(Clone)").childCount(), 1u);
}

TEST(FinishMenu, TwoResultsInARowShowBothMenusAndKeepTheValuesOfTheLaterDelay)
{
    ResultWorld world;
    world.load(kFullMenu);
    world.step();
    EASY::Fail(0.1f);
    EASY::Complete(1.0f, 7, 2.0f);
    // At 0.5 s the failure's delay has ended and the completion's has not, so the failure's zero
    // is the value kept.
    world.runFor(0.5);
    EXPECT_EQ(world.component<FINISH_MENU>("Menu").real_money, 0);
    world.runFor(3.5);
    const FINISH_MENU& menu = world.component<FINISH_MENU>("Menu");
    EXPECT_EQ(menu.real_money, 7);
    EXPECT_EQ(menu.real_multiplier, 2.0f);
    int backgrounds = 0;
    // Both backgrounds have the same name, so they are counted among the children rather than
    // looked up by path.
    for (const auto& child : world.object("Menu").children()) backgrounds += child->name() == "Back(Clone)";
    EXPECT_EQ(backgrounds, 2);
    EXPECT_TRUE(world.exists("Menu/Retry(Clone)"));
    EXPECT_TRUE(world.exists("Menu/Continue(Clone)"));

    // A completion after a completion, the later delay ending first: the earlier call's
    // values are the ones kept.
    EASY::Complete(2.0f, 11, 3.0f);
    EASY::Complete(0.5f, 12, 1.0f);
    world.runFor(3.0);
    // 12 is stored at 0.5 s and overwritten by 11 at 2.0 s.
    EXPECT_EQ(world.component<FINISH_MENU>("Menu").real_money, 11);
}

TEST(FinishMenu, EmptyListsShowTheBackgroundAloneAndOpacity100EndsOpaque)
{
    ResultWorld world;
    world.load(menuScene(R"("opacity": 100, "background": {"template": "templates/background.json"})"));
    world.step();
    EASY::Complete(0.0f, 1, 1.0f);
    world.runFor(1.0);
    SceneObject& menu = world.object("Menu");
    // An assertion, because child(0) below needs the child to exist.
    ASSERT_EQ(menu.childCount(), 1u);
    EXPECT_EQ(menu.child(0).component<Sprite>().color, (Color{1, 1, 1, 1}));
}

TEST(FinishMenu, ABadItemStopsAloneAndAMissingBackgroundIsNoObstacle)
{
    ResultWorld world;
    world.load(menuScene(R"(
        "sprites": [null, {"template": "templates/no_values.json"}, {"template": "templates/no_sprite.json"},
                    {"template": "templates/banner.json"}],
        "texts": [{"template": "templates/banner.json"}])"));
    world.step();
    EASY::Complete(0.0f, 1, 1.0f);
    world.runFor(1.0);
    // The empty entry and the template without placing values never show.
    EXPECT_FALSE(world.exists("Menu/Stray(Clone)"));
    // A sprite item without a sprite is placed but keeps no sorting order; the fault stops only it.
    EXPECT_EQ(world.object("Menu/Plain(Clone)").localPosition(), Vec3(1, 2, 3));
    // The banner comes last in the list, after three bad entries, so it shows that none of them
    // ends the loop.
    EXPECT_TRUE(world.exists("Menu/Banner(Clone)"));
    // A text item without a label is placed under the text canvas, its text unset.
    EXPECT_TRUE(world.exists("TextCanvas(Clone)/Banner(Clone)"));
    // One fault each for the null entry, the template without values, the sprite item without a
    // sprite and the text item without a label; the missing background adds none.
    EXPECT_EQ(world.engine.faultCount(), 4u);
    EXPECT_EQ(world.object("Menu").childCount(), 2u);
}

TEST(FinishMenu, WithoutAFinishMenuTheCallStopsTheCallersHook)
{
    // Clears what an earlier test may have left, so that the outcome does not depend on test
    // order.
    FINISH_MENU::me = ObjectRef();
    EXPECT_THROW(EASY::Complete(1.0f, 4, 4.0f), Fault);
    EXPECT_THROW(EASY::Fail(1.0f), Fault);

    // A menu of a scene since reloaded is gone too.
    ResultWorld world;
    world.load(kFullMenu);
    // Lets the menu register first; otherwise the last check would not cover a reference to a menu
    // that has gone.
    world.step();
    world.load(R"({"objects": [{"name": "Empty"}]})");
    EXPECT_THROW(EASY::Fail(0.1f), Fault);
}

}  // namespace
}  // namespace escort::test

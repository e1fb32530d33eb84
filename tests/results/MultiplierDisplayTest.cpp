// The reward counter counts the money up, pops the multiplier badge and counts on to the money
// times the multiplier.
#include <gtest/gtest.h>

#include <vector>

#include "ResultWorld.h"
#include "engine/ui/Widgets.h"
#include "results/FINISH_MENU.h"
#include "results/FINISH_SIZE.h"
#include "results/MultiShow.h"

namespace escort::test {
namespace {

// Runs the reward counter for a given money and multiplier and compares the labels it passes
// through. show() puts the result straight into the menu's fields, with no call to the facade, and
// then activates the Reward object, whose counter starts from them. It samples the label between
// steps, ten times from 0 s and ten times from 1 s, and notes when the badge appears and is told
// to leave. The scene keeps Reward inactive at first so that the counter cannot start before the
// values are in place.
const char* const kScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera"}]},
  {"name": "Menu", "components": [{"type": "Canvas"},
    {"type": "FINISH_MENU", "text_canvas_template": {"template": "templates/text_canvas.json"}}]},
  {"name": "Reward", "active": false, "components": [{"type": "TextLabel"}, {"type": "MultiShow"}],
   "children": [{"name": "Badge", "active": false, "scale": 2, "components": [{"type": "FINISH_SIZE"}],
                 "children": [{"name": "Text", "components": [{"type": "TextLabel"}]}]}]}]})";

// The times stay at -1 if the event never comes, which the tests without a badge rely on.
struct Display {
    std::vector<std::string> firstCount;  // after each of the ten money steps
    std::vector<std::string> secondCount;  // after each of the ten reward steps
    std::string badge;
    double badgeShown = -1;  // seconds after the counter's first frame
    double badgeLeaving = -1;  // told to shrink away
};

// Shows the counter for a result and reads its label just before each next step.
Display show(std::int32_t money, float multiplier, const char* scene = kScene)
{
    ResultWorld world;
    world.load(scene);
    world.step();
    FINISH_MENU& menu = world.component<FINISH_MENU>("Menu");
    menu.real_money = money;
    menu.real_multiplier = multiplier;
    const double start = world.now();
    // Must follow the two assignments above: the counter's first frame comes after this and uses
    // the menu's values.
    world.object("Reward").setActive(true);
    Display d;
    while (world.now() - start < 2.0) {
        world.step();
        const double t = world.now() - start + 1e-9;
        const std::string label = world.component<TextLabel>("Reward").text;
        // Steps fall at 0.05 s intervals; 0.04 s after each, the next has not come yet.
        const auto sample = [&](double from, std::vector<std::string>& into) {
            const double since = t - from;
            // The list's own size picks the next moment due: 0.04 s for the first entry, 0.09 s
            // for the second, up to 0.49 s for the tenth. A frame has to land on each moment; if
            // one were missed, the size would stop growing and the list would stay short.
            if (since > 0 && into.size() < 10 && std::abs(since - 0.05 * into.size() - 0.04) < 1e-6)
                into.push_back(label);
        };
        sample(0.0, d.firstCount);
        sample(1.0, d.secondCount);
        // One scene has no badge at all, so a missing object is skipped here and not treated as an
        // error.
        if (SceneObject* badge = world.engine.find("Reward/Badge")) {
            if (d.badgeShown < 0 && badge->activeSelf()) d.badgeShown = t;
            if (d.badgeLeaving < 0 && badge->component<FINISH_SIZE>().disappear) d.badgeLeaving = t;
            d.badge = world.component<TextLabel>("Reward/Badge/Text").text;
        }
    }
    return d;
}

using Labels = std::vector<std::string>;

TEST(MultiplierDisplay, ThirtySevenTimesThreeCountsToTheMoneyShowsX3Point0AndCountsOnTo111)
{
    const Display d = show(37, 3.0f);
    // Each step adds the whole part of 37 / 10, which is 3; nine steps reach 27 and the last one
    // sets the exact 37.
    EXPECT_EQ(d.firstCount, (Labels{"3", "6", "9", "12", "15", "18", "21", "24", "27", "37"}));
    // The way from 37 to 111 is 74, so 7.4 a step with the fraction cut off for display: 44.4
    // shows 44, 51.8 shows 51, 59.2 shows 59.
    EXPECT_EQ(d.secondCount, (Labels{"44", "51", "59", "66", "74", "81", "88", "96", "103", "111"}));
    EXPECT_EQ(d.badge, "x3.0");
    EXPECT_NEAR(d.badgeShown, 0.5, 1e-6);
    EXPECT_NEAR(d.badgeLeaving, 1.0, 1e-6);
}

TEST(MultiplierDisplay, FiveTimesTwoStaysAtZeroUntilTheLastStepThenClimbsByHalves)
{
    const Display d = show(5, 2.0f);
    // 5 / 10 has a whole part of 0, so nothing moves until the last step sets 5.
    EXPECT_EQ(d.firstCount, (Labels{"0", "0", "0", "0", "0", "0", "0", "0", "0", "5"}));
    EXPECT_EQ(d.secondCount, (Labels{"5", "6", "6", "7", "7", "8", "8", "9", "9", "10"}));
    EXPECT_EQ(d.badge, "x2.0");
}

TEST(MultiplierDisplay, NoBadgeAndNoSecondCountAtOneOrAfterAFailure)
{
    for (const auto& [money, multiplier] : {std::pair{40, 1.0f}, {40, 1.01f}, {0, 0.0f}}) {
        const Display d = show(money, multiplier);
        EXPECT_EQ(d.firstCount.back(), std::to_string(money)) << multiplier;
        // Without a multiplier the label is still sampled after 1 s and must simply stay at the
        // money.
        EXPECT_TRUE(d.secondCount.empty() || d.secondCount.back() == std::to_string(money));
        EXPECT_LT(d.badgeShown, 0.0) << multiplier;
        EXPECT_EQ(d.badge, "");
    }
}

TEST(MultiplierDisplay, WithoutItsBadgeBothCountsStillRun)
{
    const Display d = show(37, 3.0f, R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Menu", "components": [{"type": "Canvas"},
        {"type": "FINISH_MENU", "text_canvas_template": {"template": "templates/text_canvas.json"}}]},
      {"name": "Reward", "active": false, "components": [{"type": "TextLabel"}, {"type": "MultiShow"}]}]})");
    EXPECT_EQ(d.firstCount.back(), "37");
    EXPECT_EQ(d.secondCount.back(), "111");
}

TEST(MultiplierDisplay, TheBadgeShowsOneDecimalRoundedToEvenAndCarriesATenthOfTen)
{
    // 2.25 and 2.75 are exact in binary, so they are true ties: 22.5 tenths go to the even 22 and
    // 27.5 to 28. 9.99 rounds to 100 tenths, which must carry into the whole part and show x10.0.
    const std::vector<std::pair<float, const char*>> cases = {{3.0f, "x3.0"}, {25.0f, "x25.0"}, {1.5f, "x1.5"},
        {2.25f, "x2.2"}, {2.75f, "x2.8"}, {2.96f, "x3.0"}, {9.99f, "x10.0"}};
    for (const auto& [multiplier, text] : cases) EXPECT_EQ(MultiShow::badgeText(multiplier), text) << multiplier;
}

}  // namespace
}  // namespace escort::test

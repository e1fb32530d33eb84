// The shield dome: growth and coins from its contacts, the blinks and their colour blends, the
// progress bar, and the end of the level it decides from its size and the multiplier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dome/BonusPanel.h"
#include "dome/Field.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "results/FINISH_MENU.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// The four colours differ in every channel but a shared green of 1 or 0.1 level, so a blend
// towards the wrong one moves the result visibly. The growth colour feeds migColor and the hit
// colour migColor2 in the scene below.
const Color kRest{0.2f, 0.5f, 1.0f, 0.35f};
const Color kOwn{0.9f, 0.9f, 0.9f, 0.9f};
const Color kGrowth{0.1f, 1.0f, 0.2f, 0.6f};
const Color kHit{1.0f, 0.1f, 0.1f, 0.7f};

// Where the test's own small templates live, wherever the tree is checked out.
std::filesystem::path domeTestAssets()
{
    // The path is the one the compiler was given for this source, so it must still lead to the
    // tree when the test runs.
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

std::string rgba(const Color& c)
{
    // to_string writes six decimals. The colours above have two at most, so they come back from
    // the JSON as the same floats and can be compared exactly; a colour with more than six
    // decimals would not.
    return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
        std::to_string(c.a) + "]";
}

// The dome takes its rest colour from the renderer the scene names ("Rest"), then blends its
// own material, which starts elsewhere, so every blend shows. Everything the dome meets stands
// well apart, so that only the contacts a test hands over take place.
std::string domeScene()
{
    // The ~ in the raw string's delimiter is needed: names such as "CoinPatron(Clone)" hold a
    // bracket followed by a quote, which would close a plain raw string. The Field starts with a
    // transform scale of 9, a size of 1 and a fill of 0.5, none of them what the first frame
    // should leave, so a setup that skipped one would show.
    return R"~({"objects": [
      {"name": "EASY", "components": [{"type": "EASY"}]},
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Menu", "components": [{"type": "Canvas"}, {"type": "FINISH_MENU",
         "text_canvas_template": {"template": "templates/text_canvas.json"}}]},
      {"name": "hero", "position": [40, 0, 0], "components": [{"type": "Animator"}, {"type": "BoxCollider"}]},
      {"name": "Money", "components": [{"type": "TextLabel", "text": "?"}]},
      {"name": "Level", "components": [{"type": "TextLabel", "text": "?"}]},
      {"name": "Bar", "components": [{"type": "FillImage"}]},
      {"name": "Salut", "active": false},
      {"name": "Rest", "components": [{"type": "MeshRenderer", "color": )~" +
        rgba(kRest) + R"~(}]},
      {"name": "Field", "scale": 9, "components": [
         {"type": "MeshRenderer", "mesh": "sphere", "color": )~" +
        rgba(kOwn) + R"~(},
         {"type": "SphereCollider", "isTrigger": true},
         {"type": "Field", "scale": 1, "x1": 7, "fill": 0.5, "fail": true, "pobeda": true,
          "hero": {"ref": "hero"}, "moneyText": {"ref": "Money"}, "salut": {"ref": "Salut"},
          "bar": {"ref": "Bar"}, "levelText": {"ref": "Level"}, "meshCupol": {"ref": "Rest"},
          "migColor": )~" +
        rgba(kGrowth) + R"~(, "migColor2": )~" + rgba(kHit) + R"~(, "lerpTime": 0.2}]},
      {"name": "Panel", "position": [80, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
         {"type": "BonusPanel", "field": {"ref": "Field"}}]},
      {"name": "Panel2", "position": [120, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
         {"type": "BonusPanel", "field": {"ref": "Field"}}]},
      {"name": "FieldPatron(Clone)", "position": [160, 0, 0], "components": [{"type": "SphereCollider"}]},
      {"name": "CoinPatron(Clone)", "position": [200, 0, 0], "components": [{"type": "SphereCollider"}]},
      {"name": "Bullet(Clone)", "position": [240, 0, 0], "components": [{"type": "SphereCollider"}]},
      {"name": "FieldPatron", "position": [280, 0, 0], "components": [{"type": "SphereCollider"}]},
      {"name": "Stickman_heads_sphere(Clone)", "position": [320, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Animator"}]}
    ]})~";
}

// Each test starts from a dome that has had its first frame but no physics tick. Contacts are
// handed over by direct calls and act at once, while victory mode, blends and endings wait for a
// tick, so the tests choose how many contacts fall between two ticks.
class Dome : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stored before the scene's first frame, which puts this number on the level label.
        world.store.write("level", 12);
        world.load(domeScene());
        dome = world.engine.find("Field")->findComponent<Field>();
        world.frames(1, 0.0);  // the first-frame hook alone: no tick yet
    }

    // One frame of exactly one physics tick.
    void tick(int count = 1) { world.frames(count, 0.02); }
    // Calls the dome's handler without the physics, so one call is exactly one contact and its
    // effect can be checked before any tick.
    void touch(const std::string& other) { dome->onTriggerContact(world.object(other).component<Collider>()); }
    void panel(const std::string& which = "Panel")
    {
        // The contact goes to the panel, with the hero as the one who touches it; the panel then
        // raises the multiplier of the dome it refers to. The dome answers only at its next tick.
        world.component<BonusPanel>(which).onTriggerContact(world.object("hero").component<Collider>());
    }
    Color own() const { return world.engine.find("Field")->component<MeshRenderer>().color; }
    // Looks the dome up afresh, so it can be asked after the dome has been removed, when the
    // stored pointer can't be used.
    bool domeThere() const { return world.engine.find("Field") != nullptr; }
    const Animator& heroAnimator() { return world.component<Animator>("hero"); }
    // The result calls so far, as the trace has them.
    std::vector<Json> results() const { return fieldsOf(only(world.traced(), "result")); }
    static std::vector<Json> result(bool completed, double delay, int money, double multiplier)
    {
        // A list of one entry, so comparing it with results() also proves that the level ended
        // exactly once.
        return {{{"completed", completed}, {"delay", delay}, {"money", money}, {"multiplier", multiplier}}};
    }

    TestWorld world{domeTestAssets()};
    // A plain pointer that does not follow the dome's life: once a frame has ended after a failure
    // or a shrink completion, it must not be read.
    Field* dome = nullptr;
};

TEST_F(Dome, TheFirstFrameSetsTheLevelUpAndTakesTheRestColourFromTheNamedRenderer)
{
    EXPECT_EQ(world.component<TextLabel>("Level").text, "12");
    EXPECT_EQ(dome->levelNum, 12);
    EXPECT_EQ(dome->scale, 4.0f);
    EXPECT_EQ(world.object("Field").localScale(), Vec3(4.0f));
    EXPECT_EQ(dome->multiplier, 1);
    EXPECT_EQ(dome->fill, 0.0f);
    EXPECT_FALSE(dome->runOver);
    EXPECT_FALSE(dome->victoryMode);
    EXPECT_EQ(dome->restColour, kRest);
    // The dome paints its own renderer although its rest colour comes from another one.
    EXPECT_EQ(dome->skin.get(), &world.component<MeshRenderer>("Field"));
    EXPECT_EQ(world.component<MeshRenderer>("Rest").color, kRest);  // never blended
}

TEST_F(Dome, GrowsByPointSevenPerPickupAtOnceAndCountsCoins)
{
    touch("FieldPatron(Clone)");
    // One pickup takes 4 to 4.7, and the four below take it to 7.5. The sums of 0.7 round, hence
    // the float comparison; the transform is compared exactly because it must carry the very same
    // value.
    EXPECT_FLOAT_EQ(dome->scale, 4.7f);
    EXPECT_EQ(world.object("Field").localScale(), Vec3(dome->scale));
    for (int i = 0; i < 4; ++i) touch("FieldPatron(Clone)");
    EXPECT_FLOAT_EQ(dome->scale, 7.5f);
    EXPECT_EQ(world.object("Field").localScale(), Vec3(dome->scale));
    EXPECT_TRUE(dome->growthBlink);

    touch("FieldPatron");  // a template's own name is no pickup
    touch("CoinPatron(Clone)");
    touch("CoinPatron(Clone)");
    EXPECT_FLOAT_EQ(dome->scale, 7.5f);
    EXPECT_EQ(dome->money, 2);
    EXPECT_EQ(world.component<TextLabel>("Money").text, "2");
}

TEST_F(Dome, APersonItTouchesFreezesItsAnimatorAndBoxCollider)
{
    touch("Stickman_heads_sphere(Clone)");
    EXPECT_FALSE(world.component<Animator>("Stickman_heads_sphere(Clone)").enabled);
    EXPECT_FALSE(world.component<BoxCollider>("Stickman_heads_sphere(Clone)").isEnabled());
    EXPECT_EQ(dome->scale, 4.0f);
}

TEST_F(Dome, ABulletOnlyStartsTheHitBlinkWhichEnds0Point4SecondsLater)
{
    touch("Bullet(Clone)");
    EXPECT_TRUE(dome->hitBlink);
    tick();  // the first tick that sees it starts the first blink routine
    // At 0.02 s a tick, 0.4 s is 20 ticks after the one that starts the routine: the blink is
    // still on after tick 20 and off after tick 21.
    tick(19);
    EXPECT_TRUE(dome->hitBlink);
    tick();
    EXPECT_FALSE(dome->hitBlink);
    EXPECT_EQ(dome->scale, 4.0f);
    EXPECT_EQ(dome->money, 0);
    EXPECT_FALSE(dome->runOver);
    EXPECT_EQ(dome->failLatch + dome->completionLatch + dome->victoryLatch, 0);
    EXPECT_TRUE(domeThere());
    EXPECT_TRUE(results().empty());
}

// The blends of one tick for each pair of blink flags, compounding in this order.
TEST_F(Dome, EachTickBlendsItsOwnMaterialInTheOrderTheFlagsGive)
{
    // The colours one tick blends towards, one after another, each blend starting from the result
    // of the one before.
    struct Case {
        bool hit, growth;
        std::vector<Color> towards;
    };
    // Order matters because the blends compound. For a hit alone, red goes 0.9, 0.92, 0.936,
    // 0.9488 and then, towards rest, 0.799; with the rest blend first it would end at 0.877.
    const std::vector<Case> cases{
        {false, false, {kRest, kRest}},
        {true, false, {kHit, kHit, kHit, kRest}},
        {false, true, {kGrowth}},
        {true, true, {kHit, kHit, kHit, kGrowth}},
    };
    for (const Case& c : cases) {
        Field& f = *dome;
        // One dome serves all four cases, so its colour and both flags are set again each time, or
        // a case would start from the last one's blend.
        f.skin->color = kOwn;
        f.hitBlink = c.hit;
        f.growthBlink = c.growth;
        Color expected = kOwn;
        for (const Color& target : c.towards) expected = lerp(expected, target, 0.2f);
        // Called directly so that exactly one tick's blends lie between the reset and the reading.
        f.onPhysicsTick();
        const Color got = own();
        EXPECT_FLOAT_EQ(got.r, expected.r) << c.hit << c.growth;
        EXPECT_FLOAT_EQ(got.g, expected.g) << c.hit << c.growth;
        EXPECT_FLOAT_EQ(got.b, expected.b) << c.hit << c.growth;
        EXPECT_FLOAT_EQ(got.a, expected.a) << c.hit << c.growth;
    }
}

TEST_F(Dome, AtRestTheGapToTheRestColourShrinksByTheSquareOfOneLessTheFractionPerTick)
{
    float gap = kOwn.r - kRest.r;
    for (int i = 0; i < 5; ++i) {
        tick();
        // Two blends towards rest in a tick each leave 0.8 of the gap, so 0.64 remains: red's gap
        // of 0.7 is 0.448 after the first tick.
        gap *= 0.8f * 0.8f;
        EXPECT_NEAR(own().r - kRest.r, gap, 1e-6f) << "tick " << i + 1;
        // Alpha must close at the same rate as red, so its starting gap is scaled by the share of
        // red's gap that is left.
        EXPECT_NEAR(own().a - kRest.a, (kOwn.a - kRest.a) * (gap / (kOwn.r - kRest.r)), 1e-6f);
    }
}

TEST_F(Dome, TheBarShowsTheFillBeforeEachRiseAndStopsInVictoryMode)
{
    FillImage& bar = world.component<FillImage>("Bar");
    tick();
    EXPECT_EQ(bar.fill, 0.0f);
    tick(2);
    // Each tick shows the fill and then raises it by 0.0008, so after three ticks the bar stands
    // at two steps and the fill at three.
    EXPECT_FLOAT_EQ(bar.fill, 0.0016f);
    EXPECT_FLOAT_EQ(dome->fill, 0.0024f);

    panel();
    tick();
    EXPECT_TRUE(dome->victoryMode);
    EXPECT_EQ(dome->victoryLatch, 1);
    tick(5);
    // Neither value has moved since before the panel, so the tick that enters victory mode already
    // leaves the bar alone.
    EXPECT_FLOAT_EQ(bar.fill, 0.0016f);
    EXPECT_FLOAT_EQ(dome->fill, 0.0024f);
}

TEST_F(Dome, ADomeThatNeverReachesTheLadderAndStaysBigIsNeverEnded)
{
    // 40 s is 2000 ticks, which bring the fill to about 1.6, well past a full bar. Nothing in this
    // scene shrinks the dome, so it stays at 4.
    world.runFor(40.0, 50);
    EXPECT_TRUE(domeThere());
    EXPECT_FALSE(dome->runOver);
    EXPECT_GT(world.component<FillImage>("Bar").fill, 1.0f);  // shown as a full bar
    EXPECT_EQ(heroAnimator().triggers().count("dead"), 0u);
    EXPECT_TRUE(results().empty());
}

TEST_F(Dome, ThreePointSixCountsAsSmallAndFailsTheLevelOnce)
{
    dome->scale = 3.6001f;
    tick();
    EXPECT_EQ(dome->failLatch, 0);
    dome->scale = 3.6f;
    // Ticked directly rather than by a frame: the frame's end would remove the dome before its
    // latches could be read through the pointer.
    dome->onPhysicsTick();
    EXPECT_TRUE(dome->runOver);
    EXPECT_EQ(dome->failLatch, 1);
    EXPECT_EQ(results(), result(false, 0.1, 0, 0.0));
    EXPECT_EQ(heroAnimator().triggers().count("dead"), 1u);
    EXPECT_TRUE(domeThere());  // removed at the end of the frame
    // A frame of no length runs the removal without another tick.
    world.frames(1, 0.0);
    EXPECT_FALSE(domeThere());
    // 0.6 s outlasts the result's delay of 0.1 s, so the menu has its values by the checks below,
    // and a second failure would have had time to show.
    tick(30);
    EXPECT_EQ(heroAnimator().triggers().count("dead"), 1u);
    EXPECT_FALSE(world.object("Salut").activeSelf());
    EXPECT_EQ(results().size(), 1u);
    EXPECT_EQ(world.component<FINISH_MENU>("Menu").real_multiplier, 0.0f);  // the defeat menu's values
}

TEST_F(Dome, ShrinkingOnTheLadderCompletesWithFireworksAndTheDomeGone)
{
    panel();
    // Victory mode has to be on before the dome gets small; it is what turns the same size from a
    // failure into a completion.
    tick();
    dome->scale = 3.0f;
    touch("CoinPatron(Clone)");  // coins after victory mode still count
    dome->onPhysicsTick();
    EXPECT_EQ(dome->completionLatch, 1);
    EXPECT_EQ(dome->failLatch, 0);  // the failure stays barred
    EXPECT_TRUE(dome->runOver);
    EXPECT_EQ(heroAnimator().triggers().last(), "dead");
    EXPECT_TRUE(world.object("Salut").activeSelf());
    EXPECT_EQ(results(), result(true, 1.0, 1, 2.0));
    world.frames(1, 0.0);
    EXPECT_FALSE(domeThere());
    // Long enough for the result's delay of 1 s to pass and the menu to receive the coin and the
    // multiplier of 2.
    world.runFor(2.0, 50);
    EXPECT_EQ(results().size(), 1u);
    EXPECT_EQ(world.component<FINISH_MENU>("Menu").real_money, 1);
    EXPECT_EQ(world.component<FINISH_MENU>("Menu").real_multiplier, 2.0f);
}

TEST_F(Dome, TheTopRungCompletesWithEgleAndKeepsTheDome)
{
    for (int i = 0; i < 9; ++i) {
        // The last coin comes just before the ninth panel, so it is counted before the tick that
        // ends the level, which reports 3 coins.
        if (i == 1 || i == 4 || i == 8) touch("CoinPatron(Clone)");  // coins on the ladder count
        panel(i % 2 ? "Panel" : "Panel2");
        tick();
    }
    EXPECT_EQ(dome->multiplier, 25);
    EXPECT_EQ(dome->completionLatch, 1);
    EXPECT_TRUE(dome->runOver);
    EXPECT_EQ(results(), result(true, 1.0, 3, 25.0));
    EXPECT_EQ(heroAnimator().triggers().count("egle"), 1u);
    EXPECT_EQ(heroAnimator().triggers().count("dead"), 0u);
    EXPECT_FALSE(world.object("Salut").activeSelf());

    // Neither completion fires again, even once the dome is small.
    dome->scale = 1.0f;
    // The dome is kept on this ending, so its pointer is still good here.
    tick(10);
    EXPECT_TRUE(domeThere());
    EXPECT_EQ(dome->completionLatch, 1);
    EXPECT_EQ(dome->failLatch, 0);
    EXPECT_EQ(heroAnimator().triggers().count("egle"), 1u);
    EXPECT_EQ(heroAnimator().triggers().count("dead"), 0u);
    EXPECT_EQ(results().size(), 1u);
}

TEST_F(Dome, SmallAtTheTopInOneTickTakesOnlyTheShrinkCompletion)
{
    panel();
    tick();
    // Written straight in, together with the small size, so that both endings first become due in
    // the same tick. A tick at 25 with the dome still big would take the other ending.
    dome->multiplier = 25;
    dome->scale = 3.5f;
    dome->onPhysicsTick();
    EXPECT_EQ(dome->completionLatch, 1);
    EXPECT_EQ(heroAnimator().triggers().count("dead"), 1u);
    EXPECT_EQ(heroAnimator().triggers().count("egle"), 0u);
    EXPECT_TRUE(world.object("Salut").activeSelf());
    EXPECT_EQ(results(), result(true, 1.0, 0, 25.0));
}

// Two panels passed between two ticks skip the rung the dome used to wait for: victory mode
// still starts, so the level can complete.
TEST_F(Dome, TwoPanelsBetweenTwoTicksStillEnterVictoryMode)
{
    panel("Panel");
    panel("Panel2");
    // The multiplier goes from 1 to 3 with no tick at 2, so entering victory mode can't depend on
    // a tick seeing exactly 2.
    EXPECT_EQ(dome->multiplier, 3);
    tick();
    EXPECT_TRUE(dome->victoryMode);
    EXPECT_EQ(dome->victoryLatch, 1);
    // The exact size that fails a dome outside victory mode; here it must complete the level
    // instead.
    dome->scale = 3.6f;
    dome->onPhysicsTick();
    EXPECT_EQ(dome->failLatch, 0);
    EXPECT_EQ(dome->completionLatch, 1);
    EXPECT_TRUE(world.object("Salut").activeSelf());
    EXPECT_EQ(results(), result(true, 1.0, 0, 3.0));
}

}  // namespace
}  // namespace escort::test

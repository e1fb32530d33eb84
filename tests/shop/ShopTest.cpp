// The shop on the start screens of the shipped levels, played as a player would: a look bought
// is paid for in the frame of its tap, all its writes together; a look the money cannot pay is
// refused without a write and said so; beside the board a tap closes the shop, on it nothing;
// and what was bought is worn by the hero of both level types and every guard, from the save,
// after the game starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/app/HeadlessRun.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputScript.h"
#include "engine/time/Clock.h"
#include "engine/view/Renderers.h"
#include "shop/Shop.h"
#include "shop/ShopLook.h"
#include "support/ScriptedTaps.h"
#include "support/TestFolder.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

InputEvent pointer(double t, InputEvent::Kind kind, Vec2 at = {})
{
    InputEvent e;
    e.time = t;
    e.kind = kind;
    e.position = at;
    return e;
}

// The figure a look's card shows: what its wearer is to wear.
const SkinnedMeshRenderer& cardFigure(const Engine& engine, int number, Wearer wearer)
{
    const SceneObject* card = findInWorld(engine, Walk::Everything, [&](const SceneObject& o) {
        const ShopLook* look = o.findComponent<ShopLook>();
        return look != nullptr && look->number.value == number && look->wearer == wearer;
    });
    if (card == nullptr) throw std::runtime_error("no card of look " + std::to_string(number));
    return *card->component<ShopLook>().preview;
}

std::vector<const SkinnedMeshRenderer*> guardsOnTheRoad(const Engine& engine)
{
    std::vector<const SkinnedMeshRenderer*> guards;
    visitWorld(engine, Walk::Active, [&](const SceneObject& o) {
        if (o.name() == "ohranik") guards.push_back(&o.component<SkinnedMeshRenderer>());
    });
    return guards;
}

const char* heroFigureIn(const std::string& scene)
{
    return scene == "runner" ? "Hero/Figure" : "Runner/hero";
}

TEST(Shop, ALookIsPaidForInTheFrameOfItsTapAndOneTheMoneyCannotPayIsRefusedWithoutAWrite)
{
    for (const char* scene : {"runner", "dome"}) {
        SCOPED_TRACE(scene);
        std::ostringstream trace;
        RunOptions options;
        options.scene = scene;
        options.trace = &trace;
        options.saved = {{"money", 400}};
        options.input = {tapOn(0.3, "ShopButton"), tapOn(0.8, "HeroCap"), tapOn(1.3, "GuardsBeret"),
            tapOn(1.8, "GuardsNavy"), tapOn(2.3, "Close"), tapOn(2.8, "Start")};
        HeadlessRun run(options);
        std::string saidAtTheRefusal;
        run.at(1.5, [&](HeadlessRun& r) {
            saidAtTheRefusal = r.engine().find("UI/Play/Shop/ShopPanel/Line")->component<TextLabel>().text;
        });
        const std::string refusal = run.engine().find("UI/Play/Shop")->component<Shop>().tooDearText;
        run.runFor(3.5);

        std::map<int, std::vector<nlohmann::json>> writesByFrame;
        for (const auto& l : only(traceLines(trace.str()), "store"))
            if (l["frame"].get<int>() > 0) writesByFrame[l["frame"].get<int>()].push_back(fieldsOf(l));
        using nlohmann::json;
        ASSERT_EQ(writesByFrame.size(), 2u) << trace.str();
        // The cap, 250 of the 400: the money, the looks bought and the look worn, in the tap's frame.
        EXPECT_EQ(writesByFrame.begin()->first, 48);
        EXPECT_EQ(writesByFrame.begin()->second,
            (std::vector<json>{{{"key", "money"}, {"value", 150}}, {{"key", "looksBought"}, {"value", 4}},
                {{"key", "heroLook"}, {"value", 2}}}));
        // The beret, 300, is refused; the navy, 150, takes the last of the money.
        EXPECT_EQ(std::next(writesByFrame.begin())->first, 108);
        EXPECT_EQ(std::next(writesByFrame.begin())->second,
            (std::vector<json>{{{"key", "money"}, {"value", 0}}, {{"key", "looksBought"}, {"value", 4 | 16}},
                {{"key", "guardLook"}, {"value", 4}}}));
        EXPECT_FALSE(refusal.empty());
        EXPECT_EQ(saidAtTheRefusal, refusal);
        std::vector<std::string> sounds;
        for (const auto& l : only(traceLines(trace.str()), "sound")) sounds.push_back(l["name"]);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "bought"), 2);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "refused"), 1);

        EXPECT_EQ(run.engine().find(heroFigureIn(scene))->component<SkinnedMeshRenderer>().figure, "hero_cap");
        EXPECT_FALSE(run.engine().find("UI/Play/Shop/ShopPanel")->activeSelf()) << "closed";
        EXPECT_EQ(run.engine().clock().scale(), 1.0f) << "START, pressed once the shop was closed";
    }
}

TEST(Shop, ATapBesideTheBoardClosesTheShopAndOneOnTheBoardDoesNot)
{
    RunOptions options;
    options.scene = "runner";
    // At 1080 x 1920: the board's top left, beside the title; the bottom left corner of the screen.
    const Vec2 onTheBoard{250.0f, 320.0f}, beside{80.0f, 1880.0f};
    options.input = {tapOn(0.3, "ShopButton"), pointer(0.6, InputEvent::Kind::Press, onTheBoard),
        pointer(0.65, InputEvent::Kind::Release), pointer(1.0, InputEvent::Kind::Press, beside),
        pointer(1.05, InputEvent::Kind::Release)};
    HeadlessRun run(options);
    const SceneObject& panel = *run.engine().find("UI/Play/Shop/ShopPanel");
    run.runFor(0.9);
    EXPECT_TRUE(panel.activeSelf());
    run.runFor(0.4);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(run.engine().clock().scale(), 0.0f) << "the tap that closed the shop pressed nothing under it";
}

struct Wardrobe {
    const char* what;
    std::map<std::string, std::int32_t> saved;
    int heroLook;  // the card the hero must look like; 0 his own clothes
    int guardLook;
};

TEST(Shop, TheHeroOfBothLevelTypesAndEveryGuardWearWhatTheSaveSaysWasBoughtAndPutOn)
{
    const std::vector<Wardrobe> saves = {
        {"a first run", {}, 0, 0},
        {"the top hat and the helmets", {{"looksBought", 8 | 64}, {"heroLook", 3}, {"guardLook", 6}}, 3, 6},
        {"a look put on that was never bought", {{"looksBought", 8}, {"heroLook", 2}, {"guardLook", 5}}, 0, 0},
        {"a look no card of the shop sells", {{"looksBought", 1 << 9}, {"heroLook", 9}, {"guardLook", 9}}, 0, 0},
    };
    for (const Wardrobe& w : saves)
        for (const char* scene : {"runner", "dome"}) {
            SCOPED_TRACE(std::string(w.what) + ", " + scene);
            RunOptions options;
            options.scene = scene;
            options.saved = w.saved;
            options.saved["levelScore"] = 4;
            options.saved["levelNumScore"] = 4;
            HeadlessRun run(options);
            run.runFor(0.1);
            const SkinnedMeshRenderer& hero = run.engine().find(heroFigureIn(scene))->component<SkinnedMeshRenderer>();
            const SkinnedMeshRenderer& heroShould = cardFigure(run.engine(), w.heroLook, Wearer::Hero);
            EXPECT_EQ(hero.figure, heroShould.figure);
            EXPECT_EQ(hero.color, heroShould.color);
            if (std::string(scene) != "runner") continue;
            const SkinnedMeshRenderer& guardShould = cardFigure(run.engine(), w.guardLook, Wearer::Guard);
            const auto guards = guardsOnTheRoad(run.engine());
            ASSERT_GE(guards.size(), 10u) << "the recruits of cycle 4";
            for (const SkinnedMeshRenderer* guard : guards) {
                EXPECT_EQ(guard->figure, guardShould.figure);
                EXPECT_EQ(guard->color, guardShould.color);
            }
        }
}

// Cycle 3 won by its recorded finger, a second late: the guards' navy bought first, after they
// were first seen on the road. A guard of the left outer file meets the first gate's wall.
TEST(Shop, AGuardStoppedInALookPutOnBeforeStartFlashesBackToIt)
{
    RunOptions options;
    options.scene = "runner";
    options.saved = {{"levelScore", 3}, {"levelNumScore", 3}, {"money", 400}};
    options.input = {tapOn(0.2, "ShopButton"), tapOn(0.4, "GuardsNavy"), tapOn(0.6, "Close")};
    const auto script = std::filesystem::path(__FILE__).parent_path().parent_path() / "run" / "scripts";
    for (InputEvent e : loadInputScript(script / "win_cycle3.jsonl")) {
        e.time += 1.0;
        options.input.push_back(e);
    }
    HeadlessRun run(options);
    const SkinnedMeshRenderer& navy = cardFigure(run.engine(), 4, Wearer::Guard);
    const SceneObject* lost = nullptr;
    double lostAt = 0.0;
    while (run.time() < 8.0 && (lost == nullptr || run.time() < lostAt + 0.5)) {
        run.step();
        if (lost != nullptr) continue;
        lost = findInWorld(run.engine(), Walk::Active,
            [](const SceneObject& o) { return o.name() == "ohranik" && !o.component<Animator>().enabled; });
        lostAt = run.time();
    }
    ASSERT_NE(lost, nullptr) << "no guard was lost at the first gate";
    EXPECT_EQ(lost->component<SkinnedMeshRenderer>().color, navy.color) << "his flash is over";
    EXPECT_EQ(lost->component<SkinnedMeshRenderer>().figure, navy.figure);
}

TEST(Shop, WhatWasBoughtIsWornAgainWhenTheGameStartsAgain)
{
    const auto data = folderOfThisTest("shop");
    {
        RunOptions options;
        options.scene = "runner";
        options.data = data;
        options.saved = {{"money", 1100}};
        options.input = {tapOn(0.3, "ShopButton"), tapOn(0.8, "HeroTopHat"), tapOn(1.3, "GuardsHelmet")};
        HeadlessRun run(options);
        run.runFor(1.6);
        EXPECT_EQ(run.store().read("money"), 0);
    }
    for (const char* scene : {"dome", "runner"}) {
        SCOPED_TRACE(scene);
        RunOptions options;
        options.scene = scene;
        options.data = data;
        HeadlessRun run(options);
        run.runFor(0.1);
        EXPECT_EQ(run.engine().find(heroFigureIn(scene))->component<SkinnedMeshRenderer>().figure, "hero_tophat");
        for (const SkinnedMeshRenderer* guard : guardsOnTheRoad(run.engine())) EXPECT_EQ(guard->figure, "guard_helmet");
    }
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace escort::test

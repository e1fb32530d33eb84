// The bot finds what it looks at in the engine's lists rather than by a walk of the scene; on the
// game's own levels, played through by the bot, those lists give what a walk of what is on screen
// gives, in the same order, at every frame: the order its view is built in, and so its sums.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "bot/AutoPlayer.h"
#include "dome/FieldPatron.h"
#include "engine/app/HeadlessRun.h"
#include "engine/core/SceneTree.h"

namespace escort::bot {
namespace {

using namespace std::string_view_literals;

bool shown(const SceneObject& o)
{
    return !o.keptAcrossLoads() && o.isActive();
}

std::vector<const SceneObject*> walked(const Engine& engine, std::span<const std::string_view> names)
{
    std::vector<const SceneObject*> found;
    visitRoots(engine.roots(), Walk::Active, [&](const SceneObject& o) {
        for (const std::string_view name : names)
            if (o.name() == name) found.push_back(&o);
    });
    return found;
}

std::vector<const SceneObject*> listed(Engine& engine, std::span<const std::string_view> names)
{
    std::vector<const SceneObject*> found;
    for (const SceneObject* o : engine.index().named(names))
        if (shown(*o)) found.push_back(o);
    return found;
}

void playAndCompare(RunOptions options, double seconds, std::span<const std::string_view> names)
{
    HeadlessRun run(options);
    AutoPlayer bot;
    run.setBeforeFrame([&bot](HeadlessRun& r) { bot.beforeFrame(r); });
    const TypeInfo& pickup = *ComponentRegistry::instance().find(std::type_index(typeid(FieldPatron)));
    int frames = 0;
    while (run.time() < seconds) {
        run.step();
        Engine& engine = run.engine();
        ASSERT_EQ(listed(engine, names), walked(engine, names)) << "at " << run.time() << " s";
        std::vector<const SceneObject*> pickups;
        for (const Component* c : engine.index().ofType(pickup))
            if (shown(c->object())) pickups.push_back(&c->object());
        std::vector<const SceneObject*> carrying;
        visitRoots(engine.roots(), Walk::Active, [&](const SceneObject& o) {
            if (o.findComponent<FieldPatron>() != nullptr) carrying.push_back(&o);
        });
        ASSERT_EQ(pickups, carrying) << "at " << run.time() << " s";
        ++frames;
    }
    EXPECT_GT(frames, 0);
}

TEST(SightLists, OnTheRunnersFullestLayoutTheyHoldWhatAWalkFinds)
{
    RunOptions options;
    options.scene = "runner";
    options.saved = {{"levelScore", 10}, {"levelNumScore", 10}};
    constexpr std::string_view names[] = {
        "ohranik", "proig", "Sphere(Clone)", "Gun", "Start", "Continue(Clone)", "Retry(Clone)"};
    playAndCompare(options, 22.0, names);
}

TEST(SightLists, OnTheFullestDomeRoadTheyHoldWhatAWalkFinds)
{
    RunOptions options;
    options.scene = "dome";
    options.seed = 1041974443;
    options.fps = 50;
    constexpr std::string_view names[] = {"hero", "Field", "Start", "Continue(Clone)", "Retry(Clone)"};
    playAndCompare(options, 46.0, names);
}

}  // namespace
}  // namespace escort::bot

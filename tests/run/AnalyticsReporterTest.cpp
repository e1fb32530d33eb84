// The analytics reporter: "Level N" texts, repeated initialisation, and a new reporter per
// scene load that takes over while the old ones live on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run/GAManager.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Drives GAManager through its static instance, as the level code does, and checks what arrives at
// the analytics double and in the trace. Both tests load a scene and run a frame before they use
// the instance; the second then reloads and notes the instance after each load.
TEST(AnalyticsReporter, SendsStartCompleteAndFailWithTheLevelText)
{
    TestWorld world;
    world.load(R"({"objects": [{"name": "GA", "components": [{"type": "GAManager"}]}]})");
    world.frames(1);
    GAManager::instance->OnLevelStart(7);
    GAManager::instance->OnLevelFail(7);
    GAManager::instance->OnLevelComplete(12);
    const auto events = world.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].status, ProgressionStatus::Start);
    EXPECT_EQ(events[0].text, "Level 7");
    EXPECT_EQ(events[1].status, ProgressionStatus::Fail);
    EXPECT_EQ(events[2].status, ProgressionStatus::Complete);
    EXPECT_EQ(events[2].text, "Level 12");
    ASSERT_FALSE(eventsIn(world.traced()).empty());
    EXPECT_EQ(eventsIn(world.traced()).front(), (TracedEvent{"start", "Level 7"}));
    EXPECT_EQ(world.analytics.initialisations(), 1);
}

TEST(AnalyticsReporter, EachLoadMakesANewReporterAndTheOldOnesStayAlive)
{
    const auto file = std::filesystem::temp_directory_path() / "escort-reporter-test.json";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(file) << R"({"objects": [{"name": "GA", "components": [{"type": "GAManager"}]}]})";
    TestWorld world;
    world.loadFile(file);
    world.frames(1);
    // Comparing raw pointers is meaningful because the old reporters stay alive; a freed one's
    // address could be used again.
    std::vector<GAManager*> seen{GAManager::instance.get()};
    for (int i = 0; i < 2; ++i) {
        world.engine.reloadScene();
        world.frames(2);
        seen.push_back(GAManager::instance.get());
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    // One load and two reloads make three reporters.
    EXPECT_EQ(world.engine.keptAcrossLoads().size(), 3u);
    EXPECT_EQ(world.analytics.initialisations(), 3);  // every reporter initialises; harmless
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace escort::test

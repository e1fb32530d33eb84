// Whether the level on screen is lost, as the drawing asks it: from a failure's call (not its
// delay) until a completion is handed over or the scene is loaded again.
#include <gtest/gtest.h>

#include "ResultWorld.h"
#include "results/EASY.h"
#include "results/LevelLost.h"

namespace escort::test {
namespace {

TEST(LevelLost, FromAFailureToTheNextCompletionOrTheNextSceneLoad)
{
    ResultWorld world;
    world.loadFile(resultTestAssets() / "scenes" / "buttons.json");
    EXPECT_FALSE(levelLost()) << "no finish menu has run its first frame";
    world.step();
    EXPECT_FALSE(levelLost());

    EASY::Fail(1.0f);
    EXPECT_TRUE(levelLost()) << "at the call";
    world.runFor(1.5);
    EXPECT_TRUE(levelLost()) << "and while the defeat menu shows";

    EASY::Complete(1.0f, 4, 4.0f);
    EXPECT_FALSE(levelLost()) << "a completion after it";
    EASY::Fail(0.1f);
    EXPECT_TRUE(levelLost());

    world.engine.reloadScene();
    world.step();
    EXPECT_FALSE(levelLost()) << "the scene loaded again, before its menu's first frame";
    world.step();
    EXPECT_FALSE(levelLost()) << "its new menu has had no result";
}

}  // namespace
}  // namespace escort::test

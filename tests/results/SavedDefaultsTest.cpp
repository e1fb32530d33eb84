// The result facade's creation hook writes the saved-state defaults for absent keys only, in
// order, before any first-frame hook reads them.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace escort::test {
namespace {

// A single object with the EASY component is enough for the creation hook to run during load. Both
// tests read the store and the trace straight after it, without running a frame, so no later hook
// can have supplied the values.
const char* const kScene = R"({"objects": [{"name": "EASY", "components": [{"type": "EASY"}]}]})";

TEST(SavedDefaults, AFreshInstallGetsMoneyLevelVibroSoundInThatOrder)
{
    TestWorld world;
    world.load(kScene);
    EXPECT_EQ(world.store.read("money"), 0);
    EXPECT_EQ(world.store.read("level"), 1);
    EXPECT_EQ(world.store.read("vibro"), 1);
    EXPECT_EQ(world.store.read("sound"), 1);
    EXPECT_TRUE(world.store.has("money"));
    EXPECT_FALSE(world.store.has("levelScore"));
    EXPECT_FALSE(world.store.has("levelNumScore"));
    EXPECT_EQ(
        writesIn(world.traced()), (std::vector<TracedWrite>{{"money", 0}, {"level", 1}, {"vibro", 1}, {"sound", 1}}));
}

TEST(SavedDefaults, PresentKeysKeepTheirValuesWhateverTheyAre)
{
    TestWorld world;
    world.store.write("money", 250);
    world.store.write("level", 0);
    world.store.write("sound", 0);
    world.load(kScene);
    EXPECT_EQ(world.store.read("money"), 250);
    EXPECT_EQ(world.store.read("level"), 0);
    EXPECT_EQ(world.store.read("sound"), 0);
    EXPECT_EQ(world.store.read("vibro"), 1);
    // A stored 0 counts as present: level and sound stay at 0 although their default is 1, and
    // only the missing vibro is written.
    EXPECT_EQ(writesIn(world.traced()), (std::vector<TracedWrite>{{"vibro", 1}}));
}

}  // namespace
}  // namespace escort::test

// The result facade's creation hook writes the saved-state defaults for absent keys only, in
// order, before any first-frame hook reads them.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace escort::test {
namespace {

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
    const std::string trace = world.traceText();
    const auto money = trace.find(R"("key":"money","value":0)");
    const auto level = trace.find(R"("key":"level","value":1)");
    const auto vibro = trace.find(R"("key":"vibro","value":1)");
    const auto sound = trace.find(R"("key":"sound","value":1)");
    ASSERT_NE(sound, std::string::npos);
    EXPECT_LT(money, level);
    EXPECT_LT(level, vibro);
    EXPECT_LT(vibro, sound);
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
    EXPECT_EQ(world.traceText().find(R"("key":"money")"), std::string::npos);
}

}  // namespace
}  // namespace escort::test

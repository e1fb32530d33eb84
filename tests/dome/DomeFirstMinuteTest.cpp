// The dome level's first minute, for a player who taps START and never steers: the pickups laid
// down the middle keep his dome going long enough to meet the first towers, and then it wears
// out on the road, before the bonus ladder, whatever road the generator lays.
#include <gtest/gtest.h>

#include "dome/Field.h"
#include "run/MyHero.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

TEST(DomeFirstMinute, ADomeThatIsNotSteeredLastsEightSecondsAndFailsBeforeTheLadder)
{
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        TestWorld world(gameAssets(), seed);
        world.loadFile(gameAssets() / "scenes" / "dome.json");
        world.frames(1);
        world.component<MyHero>("Runner").onClick();
        // The failing dome destroys itself in the frame it fails: hold it by a handle.
        const Ref<Field> dome = &world.component<Field>("Runner/Field");
        double failedAfter = -1.0;
        float failedAt = 0.0f;
        for (int frame = 1; frame <= 60 * 40 && failedAfter < 0.0; ++frame) {
            world.frames(1);
            if (!dome || dome->runOver) {
                failedAfter = frame / 60.0;
                failedAt = world.object("Runner").position().z;
            }
        }
        ASSERT_GE(failedAfter, 0.0) << "seed " << seed << ": a dome never steered reached the end";
        EXPECT_GE(failedAfter, 8.0) << "seed " << seed;
        EXPECT_LT(failedAt, world.object("Ladder/Panel1").position().z) << "seed " << seed;
    }
}

}  // namespace
}  // namespace escort::test

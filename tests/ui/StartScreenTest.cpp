// The start screen invites the tap on both level types: while the level stands still (time
// scale 0) the hand slides from side to side as a finger drags, facing the player all the
// while, and START pulses; the tap still lands on the pulsing button.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/HeadlessRun.h"
#include "engine/ui/Canvas.h"
#include "support/ScriptedTaps.h"

namespace escort::test {
namespace {

TEST(StartScreen, TheHandDragsAndStartPulsesWhileTheLevelWaits)
{
    for (const char* scene : {"runner", "dome"}) {
        RunOptions options;
        options.scene = scene;
        options.screen = {450, 800};
        HeadlessRun run(options);
        const SceneObject& finger = *run.engine().find("UI/Play/Hand/Finger");
        const SceneObject& start = *run.engine().find("UI/Play/Start");
        float left = 1e9f, right = -1e9f, smallest = 1e9f, largest = -1e9f;
        for (int frame = 0; frame < 150; ++frame) {
            run.step();
            const Mat4 m = canvasTransform(finger);
            left = std::min(left, m[3].x);
            right = std::max(right, m[3].x);
            // Turned neither away nor over: its picture's x axis stays the screen's.
            EXPECT_NEAR(m[0].x, 1.0f, 1e-3f) << scene << " frame " << frame;
            EXPECT_NEAR(m[0].z, 0.0f, 1e-3f) << scene << " frame " << frame;
            smallest = std::min(smallest, start.localScale().x);
            largest = std::max(largest, start.localScale().x);
        }
        EXPECT_EQ(run.engine().clock().scale(), 0.0f) << scene << ": still waiting";
        EXPECT_LT(left, -5.0f) << scene;
        EXPECT_GT(right, 5.0f) << scene;
        EXPECT_GT(largest - smallest, 0.1f) << scene << ": START pulses";

        run.addInput(tapOn(run.time() + 0.05, "Start"));
        run.runFor(0.2);
        EXPECT_EQ(run.engine().clock().scale(), 1.0f) << scene << ": started";
        EXPECT_FALSE(run.engine().find("UI/Play")->activeSelf()) << scene;
    }
}

}  // namespace
}  // namespace escort::test

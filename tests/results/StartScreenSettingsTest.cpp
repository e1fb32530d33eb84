// The settings on the start screen of the shipped levels, where the game stands still until
// START: every press on a switch springs back a tenth of a second later and is stored then,
// not held until START. The result screen's buttons keep springing back in game time.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/HeadlessRun.h"
#include "support/ScriptedTaps.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

TEST(StartScreenSettings, SixPressesOnTheSoundSwitchBeforeStartAreSixFlipsEachStoredAsItSpringsBack)
{
    for (const char* scene : {"runner", "dome"}) {
        std::ostringstream trace;
        RunOptions options;
        options.scene = scene;
        options.trace = &trace;
        options.input = {tapOn(0.5, "SettingsButton")};
        for (int i = 0; i < 6; ++i) options.input.push_back(tapOn(1.0 + 0.5 * i, "SoundSwitch"));
        options.input.push_back(tapOn(4.5, "Start"));
        HeadlessRun run(options);
        run.runFor(5.0);

        std::vector<nlohmann::json> flips;
        for (const auto& l : only(traceLines(trace.str()), "store"))
            if (l["key"] == "sound" && l["frame"].get<int>() > 0) flips.push_back(l);
        ASSERT_EQ(flips.size(), 6u) << scene;
        for (int i = 0; i < 6; ++i) {
            // The default is on: the first press turns it off, the next on, and so on.
            EXPECT_EQ(flips[std::size_t(i)]["value"], i % 2 == 0 ? 0 : 1) << scene << " press " << i;
            // Pressed at frame 60 + 30 i (a tap goes down in its frame), back 0.1 s, 6 frames, on.
            EXPECT_NEAR(flips[std::size_t(i)]["frame"].get<int>(), 60 + 30 * i + 6, 1) << scene << " press " << i;
            EXPECT_LT(flips[std::size_t(i)]["t"].get<double>(), 4.5) << scene << ": before START";
        }
        EXPECT_EQ(run.store().read("sound"), 1) << scene;
        EXPECT_EQ(run.engine().clock().scale(), 1.0f) << scene << ": START went";
    }
}

}  // namespace
}  // namespace escort::test

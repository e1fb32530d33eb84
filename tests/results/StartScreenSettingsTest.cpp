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
        options.input.push_back(tapOn(4.2, "Close"));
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

// The open panel closes by its cross, by the gear, or by a tap anywhere off it; that tap only
// closes it, and presses nothing under it. A tap on the panel itself, between its switches,
// leaves it open.
TEST(StartScreenSettings, TheOpenPanelClosesByItsCrossTheGearOrATapOffItAndThatTapPressesNothing)
{
    for (const char* scene : {"runner", "dome"}) {
        RunOptions options;
        options.scene = scene;
        options.screen = {400, 866};
        options.input = {tapOn(0.3, "SettingsButton"), tapOn(0.6, "Close"), tapOn(0.9, "SettingsButton"),
            tapOn(1.2, "Panel"), tapOn(1.5, "SettingsButton"), tapOn(1.8, "SettingsButton"), tapOn(2.1, "Start"),
            tapOn(2.4, "Start")};
        HeadlessRun run(options);
        const SceneObject& panel = *run.engine().find("Settings/SettingsButton/Panel");
        struct Moment {
            double t;
            bool open;
            float timeScale;
            const char* after;
        };
        const Moment moments[] = {{0.5, true, 0.0f, "the gear"}, {0.8, false, 0.0f, "the cross"},
            {1.1, true, 0.0f, "the gear again"}, {1.4, true, 0.0f, "a tap on the panel"},
            {1.7, false, 0.0f, "the gear once more"}, {2.0, true, 0.0f, "the gear to open it"},
            {2.3, false, 0.0f, "a tap on START, off the panel"}, {2.6, false, 1.0f, "START, the panel closed"}};
        for (const Moment& m : moments) {
            run.runFor(m.t - run.time());
            EXPECT_EQ(panel.activeSelf(), m.open) << scene << ", after " << m.after;
            EXPECT_EQ(run.engine().clock().scale(), m.timeScale) << scene << ", after " << m.after;
        }
        EXPECT_EQ(run.engine().faultCount(), 0u) << scene;
    }
}

}  // namespace
}  // namespace escort::test

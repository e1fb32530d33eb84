// The sound and vibration switches of the settings panel govern what is heard and felt: from
// the moment a switch stores its new setting nothing of its kind is traced, the music included,
// and so it stays after a restart, until the switch is turned on again and the music comes back.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/HeadlessRun.h"
#include "support/RunEscort.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

using Json = nlohmann::json;

std::vector<Json> playRunner(const std::filesystem::path& data, const std::string& script, double seconds)
{
    std::ostringstream trace;
    RunOptions options;
    options.scene = "runner";
    options.data = data;
    options.trace = &trace;
    std::istringstream in(script);
    options.input = parseInputScript(in, "script");
    HeadlessRun run(options);
    run.runFor(seconds);
    return traceLines(trace.str());
}

// The frame the key was last written with `value`; -1 if never.
int frameWritten(const std::vector<Json>& lines, const std::string& key, int value)
{
    int frame = -1;
    for (const Json& l : only(lines, "store"))
        if (l["key"] == key && l["value"] == value) frame = l["frame"].get<int>();
    return frame;
}

std::vector<Json> after(const std::vector<Json>& lines, const std::string& event, int frame)
{
    std::vector<Json> later;
    for (const Json& l : only(lines, event))
        if (l["frame"].get<int>() > frame) later.push_back(l);
    return later;
}

TEST(Switches, SwitchedOffOnTheStartScreenSilentFromThenOnAndAfterARestartUntilOnAgain)
{
    const auto data = freshFolder("switches");
    // Both switches off on the start screen, each as it springs back a tenth of a second after
    // its press, then the level is started: the squad recruits on its straight run up the road.
    const std::vector<Json> first = playRunner(data, R"script({"t": 0.3, "tap": "SettingsButton"}
{"t": 0.5, "tap": "SoundSwitch"}
{"t": 0.7, "tap": "VibroSwitch"}
{"t": 0.9, "tap": "Close"}
{"t": 1.0, "tap": "Start"})script",
        8.0);
    const int soundOff = frameWritten(first, "sound", 0), vibroOff = frameWritten(first, "vibro", 0);
    ASSERT_GE(soundOff, 0) << "the switch stored its setting";
    ASSERT_GE(vibroOff, 0);
    std::vector<std::string> before;
    for (const Json& l : only(first, "sound"))
        if (l["frame"].get<int>() <= soundOff) before.push_back(l["name"]);
    EXPECT_EQ(before, (std::vector<std::string>{"play_loop", "press", "press"}))
        << "heard until the switch acts: the music, the presses on the gear and on the switch itself";
    EXPECT_TRUE(after(first, "sound", soundOff).empty()) << after(first, "sound", soundOff).front();
    EXPECT_TRUE(after(first, "pulse", vibroOff).empty());

    // The next launch: silent and still from the first frame, for the whole level.
    const std::vector<Json> second = playRunner(data, R"script({"t": 1.0, "tap": "Start"})script", 8.0);
    EXPECT_TRUE(only(second, "sound").empty()) << only(second, "sound").front();
    EXPECT_TRUE(only(second, "pulse").empty());

    // On again: the music comes back in the frame the switch acts, and the level is heard.
    const std::vector<Json> third = playRunner(data, R"script({"t": 0.3, "tap": "SettingsButton"}
{"t": 0.5, "tap": "SoundSwitch"}
{"t": 0.8, "tap": "Close"}
{"t": 1.0, "tap": "Start"})script",
        8.0);
    const int soundOn = frameWritten(third, "sound", 1);
    ASSERT_GE(soundOn, 0);
    const std::vector<Json> heard = only(third, "sound");
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front()["name"], "play_loop");
    EXPECT_EQ(heard.front()["frame"], soundOn);
    EXPECT_EQ(heard.front()["loop"], true);
    EXPECT_GT(after(third, "sound", soundOn).size(), 3u) << "the recruits are heard again";
    EXPECT_TRUE(only(third, "pulse").empty()) << "the vibration switch is still off";
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace escort::test

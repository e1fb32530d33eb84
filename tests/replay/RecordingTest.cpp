// A recorded play as bytes: what goes in comes out, a killed game's file reads up to its last
// frame, the folder keeps the last ten, and a minute of play costs a few kilobytes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "engine/app/FramePlay.h"
#include "engine/app/HeadlessRun.h"
#include "engine/app/Pilot.h"
#include "engine/app/PlayRecorder.h"
#include "engine/app/Recording.h"
#include "engine/app/RecordingFolder.h"
#include "support/TestFolder.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

PlayedFrame frameOf(std::int64_t ticks, Vec2 at, bool held, bool down = false, bool up = false)
{
    PlayedFrame frame;
    frame.ticks = ticks;
    frame.pointer = Pointer{held, at, down, up};
    return frame;
}

// Each kind of change a frame can carry, one after another, so that each is coded against the
// frame before it.
std::vector<PlayedFrame> everyKindOfFrame()
{
    std::vector<PlayedFrame> frames = {
        frameOf(17, {0, 0}, false), frameOf(17, {0, 0}, false),  // nothing changed
        frameOf(16, {0, 0}, false),  // a tick shorter
        frameOf(17, {0, 0}, false),  // a tick longer
        frameOf(250, {225, 600}, true, true),  // a stall; the finger goes down
        frameOf(3, {226, 600}, true),  // across only
        frameOf(3, {226, 590}, true),  // up the screen only
        frameOf(0, {226.5f, 590.25f}, true),  // off the pixel grid (a retina screen's halves)
        frameOf(40, {227, 591}, true),  // back on it
        frameOf(40, {-5, 100000}, false, false, true),  // off the window; released
        frameOf(17, {-5, 100000}, true, true, true),  // down and up within one frame
    };
    frames[3].screen = glm::ivec2(800, 450);  // turned on its side
    frames[6].editsReloaded = true;
    return frames;
}

TEST(Recording, EveryKindOfFrameReadsBackAsItWasWrittenWithItsStart)
{
    const fs::path folder = folderOfThisTest("recording");
    RecordingStart start;
    start.scene = "dome";
    start.seed = 18446744073709551615ull;
    start.screen = {900, 1950};
    start.pixelsPerPoint = 2.5f;  // a phone's dense screen: every frame's finger has it
    start.ticksPerSecond = 1000;
    start.saved = {{"money", 120}, {"levelScore", -3}};
    std::vector<PlayedFrame> frames = everyKindOfFrame();
    for (PlayedFrame& frame : frames) frame.pointer.pixelsPerPoint = 2.5f;
    {
        RecordingWriter writer(folder / "play.rec", start);
        for (const PlayedFrame& frame : frames) writer.add(frame);
        writer.end();
        EXPECT_TRUE(writer.failure().empty()) << writer.failure();
    }
    const Recording read = readRecording(folder / "play.rec");
    EXPECT_TRUE(read.ended);
    EXPECT_EQ(read.start.scene, "dome");
    EXPECT_EQ(read.start.seed, start.seed);
    EXPECT_EQ(read.start.screen, start.screen);
    EXPECT_EQ(read.start.pixelsPerPoint, 2.5f);
    EXPECT_EQ(read.start.ticksPerSecond, 1000);
    EXPECT_EQ(read.start.saved, start.saved);
    ASSERT_EQ(read.frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(read.frames[i], frames[i]) << "frame " << i;
    std::int64_t ticks = 0;
    for (const PlayedFrame& frame : frames) ticks += frame.ticks;
    EXPECT_DOUBLE_EQ(read.seconds(), double(ticks) / 1000.0);
    fs::remove_all(folder);
}

// The game is killed between two frames, the writer never closed: what it wrote so far is on
// disk already, and a file cut anywhere reads up to its last whole frame.
TEST(Recording, AKilledGamesFileReadsUpToItsLastWholeFrame)
{
    const fs::path folder = folderOfThisTest("recording");
    const fs::path file = folder / "play.rec";
    const std::vector<PlayedFrame> frames = everyKindOfFrame();
    auto writer = std::make_unique<RecordingWriter>(file, RecordingStart{});
    for (const PlayedFrame& frame : frames) writer->add(frame);
    const Recording asItDied = readRecording(file);  // the writer still open, as a killed game's
    EXPECT_FALSE(asItDied.ended);
    EXPECT_EQ(asItDied.frames, frames);
    writer.reset();

    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::size_t header = bytes.find('\n') + 1;
    std::size_t lastCount = 0;
    for (std::size_t cut = header; cut <= bytes.size(); ++cut) {
        std::ofstream(folder / "cut.rec", std::ios::binary) << bytes.substr(0, cut);
        const Recording read = readRecording(folder / "cut.rec");
        ASSERT_LE(read.frames.size(), frames.size());
        EXPECT_GE(read.frames.size(), lastCount) << "cut at byte " << cut;
        lastCount = read.frames.size();
        for (std::size_t i = 0; i < read.frames.size(); ++i) ASSERT_EQ(read.frames[i], frames[i]) << "cut at " << cut;
    }
    EXPECT_EQ(lastCount, frames.size());
    fs::remove_all(folder);
}

TEST(Recording, AFileThatIsNoRecordingSaysSo)
{
    const fs::path folder = folderOfThisTest("recording");
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "not a recorded play"},
        {"a scene",
            R"({"name": "runner", "objects": []})"
            "\n",
            "not a recorded play"},
        {"a later version",
            R"({"recording": 2})"
            "\n",
            "version 2"},
        {"no screen",
            R"({"recording": 1, "scene": "runner", "seed": 1, "ticksPerSecond": 1000, "saved": {}})"
            "\n",
            "its start does not read"},
        {"no frame length",
            R"({"recording":1,"scene":"r","seed":1,"screen":[4,4],"ticksPerSecond":0,"saved":{}})"
            "\n",
            "no frame length"},
        {"a screen of no density",
            R"({"recording":1,"scene":"r","seed":1,"screen":[4,4],"pixelsPerPoint":0,"ticksPerSecond":60,"saved":{}})"
            "\n",
            "no sensible density"},
        {"unknown news",
            R"({"recording":1,"scene":"r","seed":1,"screen":[4,4],"ticksPerSecond":60,"saved":{}})"
            "\n"
            "\x80\x40",
            "news this game does not know"},
    };
    for (const Case& c : cases) {
        std::ofstream(folder / "bad.rec", std::ios::binary) << c.bytes;
        try {
            readRecording(folder / "bad.rec");
            ADD_FAILURE() << c.what << ": read";
        } catch (const RecordingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    fs::remove_all(folder);
}

TEST(Recording, TheFolderKeepsTheLastTenPlaysAndTheLastTenKeptApart)
{
    const fs::path data = folderOfThisTest("recordings");
    const fs::path folder = recordingsFolder(data);
    fs::create_directories(folder);
    for (int i = 0; i < 14; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "play-20260101-0000%02d-1.rec", i);
        std::ofstream(folder / name) << "x";
        std::snprintf(name, sizeof name, "play-20260101-0000%02d-2-kept.rec", i);
        std::ofstream(folder / name) << "x";
    }
    std::ofstream(folder / "notes.txt") << "the designer's own";
    const fs::path next = newRecordingFile(data);
    EXPECT_EQ(next.parent_path(), folder);
    std::ofstream(next) << "x";
    std::vector<std::string> plays, kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("-kept.rec"))
            kept.push_back(name);
        else if (name.ends_with(".rec"))
            plays.push_back(name);
    }
    std::sort(plays.begin(), plays.end());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(plays.size(), 10u);
    EXPECT_EQ(plays.front(), "play-20260101-000005-1.rec") << "the oldest went";
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front(), "play-20260101-000004-2-kept.rec");
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    // Kept apart while it is still being written, and only once; the oldest kept apart makes
    // room for it, as a crash would have it.
    const fs::path goes = keptPlayToGoFor(next);
    EXPECT_EQ(goes.filename(), "play-20260101-000004-2-kept.rec");
    const fs::path apart = keepRecording(next);
    EXPECT_EQ(apart, keptName(next));
    EXPECT_TRUE(fs::exists(apart));
    EXPECT_FALSE(fs::exists(next));
    EXPECT_FALSE(fs::exists(goes));
    EXPECT_EQ(keepRecording(apart), apart);
    EXPECT_EQ(keptPlayToGoFor(apart), fs::path());
    std::size_t keptNow = 0;
    for (const auto& entry : fs::directory_iterator(folder)) keptNow += entry.path().stem().string().ends_with("-kept");
    EXPECT_EQ(keptNow, 10u);
    fs::remove_all(data);
}

// A play's first fault keeps its recording apart while it is still being written, and says
// where it is; the frames after it still reach the file.
TEST(Recording, APlayThatMeetsAFaultKeepsItsRecordingAndSaysWhere)
{
    const fs::path data = folderOfThisTest("recorder");
    std::ostringstream notices;
    PlayRecorder recorder(data, RecordingStart{}, notices);
    ASSERT_TRUE(recorder.recording());
    const std::vector<PlayedFrame> frames = everyKindOfFrame();
    RunOutcome outcome;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        recorder.add(frames[i]);
        if (i == 4) outcome.faults = 1;
        recorder.afterFrame(outcome, 0.5);
    }
    recorder.end();
    const fs::path kept = recorder.file();
    EXPECT_TRUE(kept.stem().string().ends_with("-kept")) << kept;
    EXPECT_EQ(notices.str(),
        "escort: a fault in play at 0.5 s (frame 5); the play is recorded in " + kept.string() + " (escort replay " +
            kept.string() + " --trace - shows it)\n");
    const Recording read = readRecording(kept);
    EXPECT_TRUE(read.ended);
    EXPECT_EQ(read.frames, frames);
    fs::remove_all(data);
}

TEST(Recording, AFolderThatCannotBeMadeRecordsNothingAndTheGamePlaysOn)
{
    const fs::path data = folderOfThisTest("recorder");
    std::ofstream(data / "recordings") << "a file where the folder would be";
    std::ostringstream notices;
    PlayRecorder recorder(data, RecordingStart{}, notices);
    EXPECT_FALSE(recorder.recording());
    recorder.add(frameOf(17, {0, 0}, false));
    recorder.end();
    EXPECT_EQ(notices.str().rfind("escort: this play is not recorded: ", 0), 0u) << notices.str();
    EXPECT_TRUE(recorder.file().empty());
    fs::remove_all(data);
}

// A minute of the bot's play, its frames as a window's clock gives them (about 60 a second,
// never quite even), recorded as the window records them.
TEST(Recording, AMinuteOfPlayTakesAFewKilobytes)
{
    const fs::path folder = folderOfThisTest("recording");
    RunOptions options;
    options.scene = "runner";
    HeadlessRun run(options);
    const std::unique_ptr<Pilot> bot = makePilot("runner", "bot");
    ASSERT_NE(bot, nullptr);
    run.setBeforeFrame([&](HeadlessRun& r) { bot->beforeFrame(r); });
    RecordingWriter writer(folder / "minute.rec", RecordingStart{});
    FrameTicks ticks(1000);
    std::mt19937 clock(7);
    std::normal_distribution<double> jitter(1.0 / 60.0, 0.0015);
    std::int64_t total = 0, presses = 0;
    std::set<std::int64_t> lengths;
    while (run.time() < 60.0) {
        run.step();
        PlayedFrame frame;
        frame.ticks = ticks.take(std::clamp(jitter(clock), 0.005, 0.05));
        frame.pointer = run.engine().pointer();
        frame.pointer.position = glm::round(frame.pointer.position);  // a mouse's whole pixels
        writer.add(frame);
        total += frame.ticks;
        presses += frame.pointer.wentDown;
        lengths.insert(frame.ticks);
    }
    writer.end();
    EXPECT_GT(lengths.size(), 3u) << "the frames' lengths vary";
    EXPECT_GT(presses, 0) << "the bot played";
    EXPECT_NEAR(double(total) / 1000.0, 60.0, 1.0);
    const auto bytes = fs::file_size(folder / "minute.rec");
    RecordProperty("bytes_per_minute", std::to_string(bytes));
    std::cout << "a minute of the bot's play: " << bytes << " bytes\n";
    EXPECT_LT(bytes, 8u * 1024u);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace escort::test

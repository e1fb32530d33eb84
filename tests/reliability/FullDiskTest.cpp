// The game on a disk that is full, at launch and in the middle of a level, on a small tmpfs of
// its own: a full disk is not damage. The game plays on from what it read, says one line once,
// leaves the save and the analytics outbox as they were, and saves everything once there is
// room again while it plays.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include "PlayOn.h"
#include "Watched.h"
#include "engine/analytics/Analytics.h"
#include "support/TestFolder.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

std::size_t linesIn(const std::string& text)
{
    return std::size_t(std::count(text.begin(), text.end(), '\n'));
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = folderOfThisTest("full");
        disk = root / "disk";
        fs::create_directories(disk);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8m") != 0)
            GTEST_SKIP() << "no small tmpfs can be mounted here (" << std::strerror(errno)
                         << "): a full disk needs a disk of its own to fill";
        mounted = true;
        data = disk / "data";
        fs::create_directories(data);
    }
    void TearDown() override
    {
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
        fs::remove_all(root);
    }

    // Writes a filler until the disk takes no more, down to its last page.
    void fill()
    {
        const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ASSERT_GE(fd, 0);
        const std::string chunk(65536, 'x');
        for (std::size_t size = chunk.size(); size > 0; size /= 2)
            while (::write(fd, chunk.data(), size) == ssize_t(size)) { }
        ::close(fd);
    }
    void makeRoom() { fs::remove(disk / "filler"); }

    Files files() const
    {
        Files found;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.is_regular_file()) found[entry.path().filename().string()] = readWholeFile(entry.path());
        return found;
    }
    fs::path work(const std::string& name) const
    {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        return folder;
    }
    // A runner level won by the bot, its reward taken.
    SavedValues aGoodSave()
    {
        const PlayedLevel played = playALevel("runner", data, work("good"));
        EXPECT_TRUE(played.ended) << played.problem;
        return savedIn(data).values;
    }

    // The level is won on the full disk (its end and its report cannot be written, and the
    // player is told); then there is room again, and the game plays on to its end.
    void roomAfterTheLevelEnd(Watched& game)
    {
        ASSERT_TRUE(game.stopWhen(
            [](const auto& lines, const std::string& err) { return has(lines, "result") && !err.empty(); }));
        makeRoom();
        game.goOn();
        EXPECT_EQ(game.end().exitCode, 0) << game.err();
        EXPECT_EQ(linesIn(game.err()), 1u) << game.err();
        EXPECT_NE(game.err().find("cannot be written"), std::string::npos) << game.err();
    }

    fs::path root, disk, data;
    bool mounted = false;
};

std::vector<TracedEvent> outboxIn(const fs::path& data)
{
    std::vector<TracedEvent> kept;
    for (const auto& e : openOutbox(data).outbox->events()) kept.push_back({statusName(e.status), e.text});
    return kept;
}

// The values a run's trace leaves, over what the save held before it.
SavedValues tracedOver(SavedValues values, const std::vector<nlohmann::json>& lines)
{
    for (const auto& w : writesIn(lines)) values[w.key] = w.value;
    return values;
}

TEST_F(FullDisk, AtLaunchTheGamePlaysOnFromWhatWasSavedSaysSoOnceAndLeavesBothFilesAsTheyWere)
{
    const SavedValues good = aGoodSave();
    ASSERT_GT(good.at("money"), 0);
    const auto events = outboxIn(data);
    fill();
    const Files before = files();

    const PlayedLevel played = playALevel("results", data, work("full"), true);
    EXPECT_TRUE(played.ended) << played.problem;
    EXPECT_EQ(linesIn(played.err), 1u) << played.err;
    EXPECT_NE(played.err.find("cannot be written"), std::string::npos) << played.err;
    // It played on from what was saved: the reward went on top of the saved money.
    EXPECT_EQ(tracedOver(good, played.lines).at("money"), good.at("money") + 200);

    const Files after = files();
    for (const char* file : {"save.db", "analytics.db"}) {
        ASSERT_TRUE(after.count(file)) << file << " is gone";
        EXPECT_TRUE(after.at(file) == before.at(file)) << file << " was changed";
    }
    for (const auto& [name, bytes] : after) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;

    // With room again: everything saved before is there, and the game saves as usual.
    makeRoom();
    EXPECT_EQ(savedIn(data).values, good);
    EXPECT_EQ(outboxIn(data), events);
    const PlayedLevel again = playALevel("results", data, work("room"));
    EXPECT_TRUE(again.ended) << again.problem;
    EXPECT_EQ(savedIn(data).values.at("money"), good.at("money") + 200);
}

std::vector<std::string> runnerLevel(const fs::path& data)
{
    return {"sim", "--scene", "runner", "--bot", "--seconds", "25", "--data", data.string()};
}

TEST_F(FullDisk, ALevelStartedOnAFullDiskIsSavedWholeOnceThereIsRoomAgain)
{
    fill();
    const fs::path at = work("level");
    Watched game(runnerLevel(data), at);
    roomAfterTheLevelEnd(game);

    const auto lines = game.lines();
    EXPECT_EQ(savedIn(data).values, tracedOver({}, lines));
    EXPECT_EQ(outboxIn(data), eventsIn(lines));
    EXPECT_EQ(eventsIn(lines).size(), 3u);
    for (const auto& [name, bytes] : files()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

TEST_F(FullDisk, ADiskThatFillsInTheMiddleOfALevelLosesNothingOnceThereIsRoomAgain)
{
    const SavedValues good = aGoodSave();
    const auto earlier = outboxIn(data);
    const fs::path at = work("level");
    Watched game(runnerLevel(data), at);
    ASSERT_TRUE(game.stopWhen([](const auto& lines, const std::string&) { return has(lines, "analytics"); }));
    fill();
    game.goOn();
    roomAfterTheLevelEnd(game);

    const auto lines = game.lines();
    EXPECT_EQ(savedIn(data).values, tracedOver(good, lines));
    auto expected = earlier;
    for (const auto& e : eventsIn(lines)) expected.push_back(e);
    EXPECT_EQ(outboxIn(data), expected);
    for (const auto& [name, bytes] : files()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;

    // And the next launch opens both as they are.
    const PlayedLevel again = playALevel("runner", data, work("again"));
    EXPECT_TRUE(again.ended) << again.problem;
}

}  // namespace
}  // namespace escort::test

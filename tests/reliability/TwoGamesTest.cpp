// Two copies of the game on one data folder: the first keeps the save; the second says so in one
// line and plays without saving, or, for a command that must save, stops. The lock goes with the
// game that holds it, however it ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "PlayOn.h"
#include "Watched.h"
#include "support/TestFolder.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

class TwoGames : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = folderOfThisTest("two");
        data = root / "data";
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path work(const std::string& name) const
    {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        return folder;
    }
    // The first game, stopped once it has its save open and its level loaded.
    std::unique_ptr<Watched> firstGame()
    {
        auto game = std::make_unique<Watched>(
            std::vector<std::string>{"sim", "--scene", "runner", "--bot", "--seconds", "25", "--data", data.string()},
            work("first"));
        EXPECT_TRUE(game->stopWhen([](const auto& lines, const std::string&) { return has(lines, "analytics"); }));
        return game;
    }
    fs::path root, data;
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines = wholeLines(text);
    if (!text.empty() && text.back() != '\n') lines.push_back(text.substr(text.rfind('\n') + 1));
    return lines;
}

TEST_F(TwoGames, TheSecondCopySaysSoAndPlaysWithoutSavingAndTheFirstKeepsEveryCoin)
{
    const PlayedLevel earlier = playALevel("runner", data, work("earlier"));
    ASSERT_TRUE(earlier.ended) << earlier.problem;
    const SavedValues good = savedIn(data).values;

    auto first = firstGame();
    // A player's second copy plays a whole level, reward and all, and keeps none of it.
    const fs::path second = work("second");
    const Finished played = runToTheEnd(
        {"play", "--headless", "--scene", "runner", "--data", data.string(), "--frames", (second / "frames").string()},
        second);
    EXPECT_EQ(played.ending.exitCode, 0) << played.err;
    const auto said = linesOf(played.err);
    ASSERT_EQ(said.size(), 1u) << played.err;
    EXPECT_NE(said[0].find("another copy of the game"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("without saving"), std::string::npos) << said[0];
    EXPECT_NE(played.out.find("completed"), std::string::npos) << played.out;
    EXPECT_EQ(savedIn(data).values, good);

    // A command that must save does not run beside it.
    const fs::path third = work("third");
    const Finished refused = runToTheEnd(
        {"sim", "--scene", "results", "--seconds", "1", "--data", data.string(), "--trace", (third / "t").string()},
        third);
    EXPECT_NE(refused.ending.exitCode, 0);
    ASSERT_EQ(linesOf(refused.err).size(), 1u) << refused.err;
    EXPECT_NE(refused.err.find("another copy of the game"), std::string::npos) << refused.err;
    EXPECT_TRUE(writesIn(traceLines(readWholeFile(third / "t"))).empty());

    first->goOn();
    EXPECT_EQ(first->end().exitCode, 0) << first->err();
    EXPECT_EQ(first->err(), "");
    SavedValues expected = good;
    for (const auto& w : writesIn(first->lines())) expected[w.key] = w.value;
    EXPECT_EQ(savedIn(data).values, expected) << describe(savedIn(data).values);
}

TEST_F(TwoGames, AKilledGameLeavesNoLockBehind)
{
    auto first = firstGame();
    first->kill();
    first->end();
    const PlayedLevel next = playALevel("runner", data, work("next"));
    EXPECT_TRUE(next.ended) << next.problem;
}

}  // namespace
}  // namespace escort::test

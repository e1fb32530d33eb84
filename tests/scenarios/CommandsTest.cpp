// What the commands share: one set of run options for sim and shot, and one check of each kind
// of value wherever a command takes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunEscort.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Commands, SimAndShotGivenTheSameOptionsPlayTheSameRun)
{
    const auto folder = freshFolder("commands-same-run");
    const std::string options = " --scene runner --bot --seed 3 --fps 30 --screen 90x160";
    const auto sim = runEscort("sim" + options + " --seconds 1.1 --every 1 --frames " + (folder / "sim").string());
    ASSERT_EQ(sim.exitCode, 0) << sim.output;
    const auto shot = runEscort("shot" + options + " --at 1 -o " + (folder / "shot.png").string());
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    const std::string simFrame = bytesOf(folder / "sim" / "frame-0001.png");
    ASSERT_FALSE(simFrame.empty());
    EXPECT_EQ(simFrame, bytesOf(folder / "shot.png")) << "the frame at 1 s differs";
    fs::remove_all(folder);
}

TEST(Commands, EveryCommandChecksTheValuesItSharesWithTheOthers)
{
    const struct {
        std::string arguments;
        std::string named;
    } cases[] = {
        {"shot -o x.png --seed -1", "--seed"},  // read as 2^64 - 1 without a word, once
        {"play --headless --seed 123456789012345678901234567890", "--seed"},
        {"balance --seed -1", "--seed"},
        {"shot -o x.png --at nan", "--at"},  // a frame no run ever reaches
        {"sim --every nan", "--every"},
        {"play --quit-after nan", "--quit-after"},
    };
    for (const auto& c : cases) {
        const CommandResult run = runEscort(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST(Commands, AShotsScriptIsNamedInItsErrorsAsTheSimsIs)
{
    const auto folder = freshFolder("commands-script");
    const fs::path script = folder / "taps.jsonl";
    std::ofstream(script) << "{\"t\": 0.1, \"tap\": \"Nobody\"}\n";
    const std::vector<std::string> commands = {"sim --seconds 1", "shot --at 1 -o " + (folder / "x.png").string()};
    for (const std::string& command : commands) {
        const CommandResult run = runEscort(command + " --input " + script.string());
        EXPECT_EQ(run.exitCode, 2) << command;
        EXPECT_NE(run.output.find(script.string() + ":1: nothing named \"Nobody\""), std::string::npos)
            << command << "\n"
            << run.output;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace escort::test

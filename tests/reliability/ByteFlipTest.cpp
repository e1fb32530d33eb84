// Every byte of the save's cells flipped in turn, as a bad sector or a bad copy would, the
// shop's keys among them: the game never takes a changed value for a saved one without a word.
// A flipped value or key is found and taken from the copy kept when the last level ended, or
// said to start afresh; a flip that breaks the file is said, the file kept aside and what still
// holds its checks recovered from it. A sample of the flipped saves is played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "Budget.h"
#include "PlayOn.h"
#include "engine/store/CopyFile.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

std::size_t bigEndian16(const std::string& bytes, std::size_t at)
{
    return std::size_t(static_cast<unsigned char>(bytes[at])) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

// The file offsets of the cells of every leaf page, table or index: from the start of the
// page's cell content area to its end.
std::vector<std::size_t> cellBytes(const std::string& file)
{
    std::size_t pageSize = bigEndian16(file, 16);
    if (pageSize == 1) pageSize = 65536;
    std::vector<std::size_t> offsets;
    for (std::size_t page = 0; (page + 1) * pageSize <= file.size(); ++page) {
        const std::size_t base = page * pageSize, header = base + (page == 0 ? 100 : 0);
        const auto type = static_cast<unsigned char>(file[header]);
        if (type != 0x0d && type != 0x0a) continue;
        std::size_t content = bigEndian16(file, header + 5);
        if (content == 0) content = 65536;
        for (std::size_t at = base + content; at < base + pageSize; ++at) offsets.push_back(at);
    }
    return offsets;
}

enum class Outcome { Unchanged, FromTheCopy, Afresh, Recovered, PartlyRecovered, NoneRecovered, Silent };

TEST(ByteFlips, NoFlippedByteInTheSaveChangesAValueWithoutAWord)
{
    const fs::path root = fs::temp_directory_path() / ("escort-flips-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path data = root / "data";
    fs::create_directories(data);
    // A runner level won and reloaded, a look bought with its reward in the shop (the copy is
    // kept as the next level loads), then a reward taken on the result screen but not yet
    // reloaded: the save is ahead of its copy.
    const PlayedLevel runner = playALevel("runner", data, root);
    ASSERT_TRUE(runner.ended) << runner.problem;
    const Finished bought = runToTheEnd(
        {"sim", "--scene", "runner", "--seconds", "1.5", "--input",
            (testsFolder() / "reliability" / "data" / "buy_a_look.jsonl").string(), "--data", data.string()},
        root);
    ASSERT_EQ(bought.ending.exitCode, 0) << bought.err;
    const SavedValues copy = savedIn(data).values;
    ASSERT_EQ(copy.count("looksBought"), 1u) << "the look was bought: " << describe(copy);
    const Finished reward = runToTheEnd(
        {"sim", "--scene", "results", "--seconds", "5", "--complete", "0.5,1,100,2", "--input",
            (testsFolder() / "reliability" / "data" / "three_rewards.jsonl").string(), "--data", data.string()},
        root);
    ASSERT_EQ(reward.ending.exitCode, 0) << reward.err;
    const SavedValues saved = savedIn(data).values;
    ASSERT_NE(saved, copy);
    const std::string original = readWholeFile(saveFilePath(data));
    ASSERT_FALSE(fs::exists(fs::path(saveFilePath(data)) += "-wal"));
    // The copy file beside it, which no flip in the save reaches.
    const std::string copyFile = readWholeFile(copyFilePath(data));
    ASSERT_FALSE(copyFile.empty());

    std::map<Outcome, int> seen;
    std::map<Outcome, fs::path> sample;
    // Opened where a sync costs nothing, when there is such a place: hundreds of launches.
    const fs::path trial =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : root) / ("escort-flip-" + std::to_string(::getpid()));
    const std::vector<std::size_t> cells = cellBytes(original);
    // Under the sanitizers every third byte.
    for (std::size_t i = 0; i < cells.size(); i += kUnderSanitizers ? 3 : 1) {
        const std::size_t at = cells[i];
        // The lowest bit, and the bit that changes a letter's case; under the sanitizers the first.
        for (const unsigned char flip :
            kUnderSanitizers ? std::vector<unsigned char>{0x01} : std::vector<unsigned char>{0x01, 0x20}) {
            fs::remove_all(trial);
            fs::create_directories(trial);
            std::string bytes = original;
            bytes[at] = char(bytes[at] ^ flip);
            {
                std::ofstream(saveFilePath(trial), std::ios::binary) << bytes;
                std::ofstream(copyFilePath(trial), std::ios::binary) << copyFile;
            }
            const OpenedValues opened = savedIn(trial);
            // A key that changed or went must be one the line names; a changed value can only be
            // the copy's. A file kept aside names what it recovered, and the rest starts afresh.
            const bool keptAside = opened.notice.find("kept as") != std::string::npos;
            Outcome outcome = keptAside ? Outcome::Recovered : Outcome::Unchanged;
            for (const auto& [key, value] : saved) {
                const auto found = opened.values.find(key);
                const bool said = opened.notice.find(key) != std::string::npos;
                const bool afresh = opened.notice.find(keptAside ? "fresh save" : "afresh") != std::string::npos;
                if (found == opened.values.end()) {
                    outcome = !afresh ? Outcome::Silent
                        : keptAside   ? std::max(outcome, Outcome::PartlyRecovered)
                                      : std::max(outcome, Outcome::Afresh);
                } else if (found->second != value) {
                    const bool fromCopy = (said || keptAside) && copy.count(key) && copy.at(key) == found->second;
                    outcome =
                        fromCopy ? std::max(outcome, keptAside ? outcome : Outcome::FromTheCopy) : Outcome::Silent;
                } else if (said && !keptAside) {
                    outcome = std::max(outcome, Outcome::FromTheCopy);
                }
                if (outcome == Outcome::Silent) break;
            }
            if (outcome == Outcome::PartlyRecovered && opened.notice.find("recovered") == std::string::npos)
                outcome = Outcome::NoneRecovered;
            ++seen[outcome];
            if (outcome == Outcome::Silent)
                ADD_FAILURE() << "byte " << at << " ^ " << int(flip)
                              << " changed the save silently: " << describe(opened.values) << " said \""
                              << opened.notice << "\"";
            if (!sample.count(outcome) && outcome != Outcome::Silent) {
                sample[outcome] = root / ("sample-" + std::to_string(int(outcome)));
                fs::create_directories(sample[outcome] / "data");
                std::ofstream(saveFilePath(sample[outcome] / "data"), std::ios::binary) << bytes;
                std::ofstream(copyFilePath(sample[outcome] / "data"), std::ios::binary) << copyFile;
            }
        }
    }
    int flips = 0;
    for (const auto& [outcome, count] : seen) flips += count;
    std::cout << "byte flips in the save's cells: " << flips << ": " << seen[Outcome::Unchanged] << " changed nothing, "
              << seen[Outcome::FromTheCopy] << " were found and taken from the copy, " << seen[Outcome::Afresh]
              << " were found and started afresh, " << seen[Outcome::Recovered]
              << " broke the file, kept aside with every value recovered from it, " << seen[Outcome::PartlyRecovered]
              << " with some recovered, " << seen[Outcome::NoneRecovered] << " with none (its tables' names were hit), "
              << seen[Outcome::Silent] << " changed a value without a word\n";
    EXPECT_GT(seen[Outcome::FromTheCopy], 0);
    // A flip that breaks the file, on its first page or elsewhere, loses nothing the copy file
    // holds: every value comes back.
    EXPECT_EQ(seen[Outcome::PartlyRecovered], 0);
    EXPECT_EQ(seen[Outcome::NoneRecovered], 0);

    // One save of each kind played: the game plays a level to its end on each.
    for (const auto& [outcome, folder] : sample) {
        SCOPED_TRACE("a flip of kind " + std::to_string(int(outcome)));
        const PlayedLevel played = playALevel("runner", folder / "data", folder, outcome != Outcome::Unchanged);
        EXPECT_TRUE(played.ended) << played.problem;
    }
    fs::remove_all(trial);
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace escort::test

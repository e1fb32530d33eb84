// A run that draws nothing loads none of the window's libraries (SDL, GL, X11, the sound
// servers'): they cost a headless run most of its start. One that draws loads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/RunEscort.h"

namespace escort::test {
namespace {

struct Loaded {
    int exitCode = -1;
    std::string told;  // every library the run loaded, as the dynamic loader tells it
};

// Runs escort in `folder` with LD_DEBUG=libs, which writes a file there for each process.
Loaded librariesLoaded(const std::string& arguments, const std::filesystem::path& folder)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const CommandResult run = runCommand("cd " + folder.string() +
        " && LD_DEBUG=libs LD_DEBUG_OUTPUT=" + (folder / "loaded").string() + " " + ESCORT_BINARY + " " + arguments);
    Loaded loaded{run.exitCode, ""};
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().filename().string().rfind("loaded", 0) != 0) continue;
        std::ifstream in(file.path());
        loaded.told.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return loaded;
}

TEST(WindowLibraries, OnlyARunThatDrawsLoadsThem)
{
    const auto folder = freshFolder("window-libraries");
    const char* const windowLibraries[] = {"libSDL2", "libGL", "libEGL", "libX11", "libasound", "libpulse"};
    for (const char* headless : {"sim --scene runner --bot --seconds 2", "sim --scene dome --seconds 1", "check",
             "balance --runs 1 --chart ''", "store --data saved"}) {
        const Loaded run = librariesLoaded(headless, folder);
        EXPECT_EQ(run.exitCode, 0) << headless;
        ASSERT_NE(run.told.find("libstdc++"), std::string::npos) << "the loader told nothing of " << headless;
        for (const char* library : windowLibraries)
            EXPECT_EQ(run.told.find(library), std::string::npos) << headless << " loaded " << library;
    }

    const Loaded drawn = librariesLoaded("shot --scene runner --at 0.5 --screen 90x160 -o frame.png", folder);
    if (drawn.exitCode != 0) GTEST_SKIP() << "no GL to draw a frame with here";
    EXPECT_NE(drawn.told.find("libSDL2"), std::string::npos);
    EXPECT_TRUE(drawn.told.find("libEGL") != std::string::npos || drawn.told.find("libGL") != std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace escort::test

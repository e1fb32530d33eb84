// Every input that once broke the scene-file fuzzer stays here: each must load or be refused
// with a LoadError that names the file, never crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLibrary.h"

namespace escort::test {
namespace {

TEST(FuzzRegressions, EveryKeptInputIsLoadedOrRefusedCleanly)
{
    const std::filesystem::path folder = std::filesystem::path(ESCORT_TEST_DATA) / "fuzz";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        ++inputs;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        TemplateLibrary templates(ESCORT_SOURCE_ASSETS);
        for (const bool asScene : {true, false}) {
            try {
                if (asScene)
                    loadSceneText(text.str(), entry.path().filename().string(), templates);
                else
                    loadTemplateText(text.str(), entry.path().filename().string(), templates);
            } catch (const LoadError& e) {
                const std::string name = entry.path().filename().string();
                EXPECT_EQ(e.file(), name);
                EXPECT_EQ(std::string(e.what()).rfind(name + ": ", 0), 0u) << e.what();
            }
        }
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace escort::test

// docs/architecture.md keeps up with the tree: every folder of the engine and of the game is on
// its map, and every component the game registers is in its glossary with its file and its test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace escort::test {
namespace {

namespace fs = std::filesystem;

// The macro has to name the assets folder without a trailing slash: the parent of "repo/assets" is
// "repo", but that of "repo/assets/" is "repo/assets" again.
const fs::path kRepository = fs::path(ESCORT_SOURCE_ASSETS).parent_path();

std::string textOf(const fs::path& file)
{
    // A file that can't be opened reads as an empty string; for the page, the ASSERT_FALSE at the
    // top of each test then stops it.
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of the page under one heading, up to the next.
std::string section(const std::string& page, const std::string& heading)
{
    // The heading is matched as a prefix at the start of a line, and needs a newline before it.
    const std::size_t start = page.find("\n## " + heading);
    if (start == std::string::npos) return "";
    // Searching from start + 1 steps past this heading's own newline, and a "### " subheading
    // doesn't end the section.
    const std::size_t end = page.find("\n## ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(Map, EveryFolderOfTheEngineAndTheGameIsOnIt)
{
    const std::string map = section(textOf(kRepository / "docs" / "architecture.md"), "Layers and folders");
    ASSERT_FALSE(map.empty());
    for (const char* half : {"engine", "game"})
        for (const auto& entry : fs::directory_iterator(kRepository / "src" / half)) {
            if (!entry.is_directory()) continue;
            const std::string folder = entry.path().filename().string();
            // Either form counts: `physics/` alone, or the end of a longer path such as
            // `engine/physics/`.
            EXPECT_TRUE(map.find("`" + folder + "/`") != std::string::npos ||
                map.find("/" + folder + "/`") != std::string::npos)
                << "src/" << half << "/" << folder << "/ is not on the map of docs/architecture.md";
        }
}

TEST(Glossary, NamesEveryComponentTheGameRegistersWithItsFolderAndItsTest)
{
    const std::string glossary = section(textOf(kRepository / "docs" / "architecture.md"), "Glossary");
    ASSERT_FALSE(glossary.empty());
    // Captures the quoted name, not the type between the angle brackets.
    static const std::regex registered(R"re(registerComponent<\w+>\("(\w+)"\))re");
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kRepository / "src" / "game")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string source = textOf(entry.path());
        const std::string folder = entry.path().parent_path().filename().string();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), registered); it != std::sregex_iterator();
             ++it) {
            ++found;
            const std::string name = (*it)[1];
            // The bars and backticks make the whole cell match, so a longer name that contains
            // this one doesn't pass for it. The assertion has to end the test here, as substr()
            // throws when row is npos.
            const std::size_t row = glossary.find("| `" + name + "` |");
            ASSERT_NE(row, std::string::npos) << name << " is not in the glossary of docs/architecture.md";
            const std::string line = glossary.substr(row, glossary.find('\n', row) - row);
            EXPECT_NE(line.find("`" + folder + "/`"), std::string::npos) << name << ": its folder, " << folder;
            // Its test file, which is there.
            const std::regex test(R"re(`(\w+/\w+Test\.cpp)`)re");
            // The matches point into line, which has to outlive them.
            std::smatch named;
            ASSERT_TRUE(std::regex_search(line, named, test)) << name << ": no test named";
            EXPECT_TRUE(fs::exists(kRepository / "tests" / named[1].str())) << name << ": " << named[1];
        }
    }
    // With no registration matched, the loop would check nothing and pass; this count makes that a
    // failure.
    EXPECT_GT(found, 30) << "the components were read";
}

}  // namespace
}  // namespace escort::test

// The line between the engine and the game: src/engine names no word of the game's and
// includes no header of a game folder. Its build cannot include one (its include root holds the
// engine alone); this check finds the words, and the includes that reach out by a relative path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "GameWords.h"
#include "SourceScan.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

const fs::path kRepository = fs::path(ESCORT_SOURCE_ASSETS).parent_path();

std::string describe(const Offence& o)
{
    return o.file + ":" + std::to_string(o.line) + (o.include ? ": includes " : ": names ") + "\"" + o.what + "\"";
}

TEST(EngineLayer, TheGameWordsAreGatheredFromTheGameItself)
{
    const std::set<std::string> words = gameWords(kRepository);
    // One of each kind, as the game's code and assets have them; if these go, the check below
    // would pass whatever the engine said.
    for (const char* word : {"levelNumScore", "HeroMax", "free_tag_1", "ohranik", "Sphere(Clone)", "egle", "zlo",
             "StrelbaOchered", "MyHero", "runner", "dome", "Continue(Clone)", "stickman", "bar_fill"})
        EXPECT_EQ(words.count(word), 1u) << word;
    for (const char* shared : {"", "box", "sound", "music"})  // by the list beside the check; a field only
        EXPECT_EQ(words.count(shared), 0u) << shared;
}

TEST(EngineLayer, TheEngineNamesNoGameWordAndIncludesNoGameHeader)
{
    for (const Offence& o :
        offencesIn(kRepository / "src" / "engine", kRepository / "src", gameWords(kRepository), kRepository))
        ADD_FAILURE() << describe(o)
                      << (o.include ? ": the engine includes no game header"
                                    : ": the engine may not know it; let the game register it, or read it from assets/")
                      << " (docs/architecture.md)";
}

// The ground the engine stands on: objects, components, the frame loop and time reach up into
// no other folder of the engine. The hub (engine/Engine.h) brings them the rest.
TEST(EngineLayer, TheCoreAndTimeStandOnNothingButEachOther)
{
    const std::set<std::string> ground{"core", "time"};
    for (const char* folder : {"core", "time"})
        for (const Offence& o : includesAbove(kRepository / "src" / "engine" / folder, ground, kRepository))
            ADD_FAILURE() << describe(o) << ": the engine's ground includes nothing above it (docs/engine.md)";
}

// The checks themselves, on a small engine with one planted word and planted includes.
TEST(EngineLayer, APlantedGameWordOrGameIncludeIsFound)
{
    const fs::path root = fs::temp_directory_path() / ("escort-layering-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "src" / "engine" / "core");
    fs::create_directories(root / "src" / "game" / "squad");
    std::ofstream(root / "src" / "engine" / "core" / "Planted.cpp") << R"cpp(#include "engine/core/World.h"
#include "squad/BotScript.h"
#include "../../squad/BotScript.h"
#include <string>
// A comment may say "HeroMax" and "squad/BotScript.h".
/* So may "ohranik" here. */
const char* tagOfTheHero = "HeroMax";
const char* longer = "HeroMaxed";
const char* raw = R"x(ohranik)x";
const char quote = '"';
const char* after = "after a quote \" and a character";
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
)cpp";
    const std::vector<Offence> found =
        offencesIn(root / "src" / "engine", root / "src", {"HeroMax", "ohranik", "and a character"}, root);
    std::vector<std::string> said;
    for (const Offence& o : found) said.push_back(describe(o));
    EXPECT_EQ(said,
        (std::vector<std::string>{
            R"(src/engine/core/Planted.cpp:7: names "HeroMax")",
            R"(src/engine/core/Planted.cpp:9: names "ohranik")",
            R"(src/engine/core/Planted.cpp:2: includes "squad/BotScript.h")",
            R"(src/engine/core/Planted.cpp:3: includes "../../squad/BotScript.h")",
        }));
    said.clear();
    for (const Offence& o : includesAbove(root / "src" / "engine" / "core", {"core", "time"}, root))
        said.push_back(describe(o));
    EXPECT_EQ(said,
        (std::vector<std::string>{
            R"(src/engine/core/Planted.cpp:12: includes "engine/Engine.h")",
            R"(src/engine/core/Planted.cpp:13: includes "engine/physics/Collider.h")",
        }));
    fs::remove_all(root);
}

TEST(SourceScan, ReadsLiteralsAsTheCompilerDoes)
{
    const SourceNames names = namesIn(R"cpp(int a = 1'000;  // "not this"
auto b = u8"one", c = LR"(two)", d = uR"(three)";
char e = '\'', f = '"';
auto g = "four\"five";
#define WORD "six"
  #  include "engine/x.h"
)cpp");
    std::vector<std::string> texts;
    for (const Literal& l : names.literals) texts.push_back(std::to_string(l.line) + " " + l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"2 one", "2 two", "2 three", R"(4 four\"five)", "5 six"}));
    ASSERT_EQ(names.includes.size(), 1u);
    EXPECT_EQ(names.includes[0].text, "engine/x.h");
    EXPECT_EQ(names.includes[0].line, 6);
}

}  // namespace
}  // namespace escort::test

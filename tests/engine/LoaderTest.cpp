// Scene files: every error names file, object path and field; nothing half-loaded runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probes.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// One broken scene. The first text also becomes the name of the test, so it must be unique among
// the cases.
struct BrokenFile {
    const char* what;
    const char* json;
    const char* expected;  // part of the message
};

class Loader : public ::testing::TestWithParam<BrokenFile> { };

// Runs once for each broken file. An exception other than LoadError is not caught here and fails
// the test by itself.
TEST_P(Loader, RejectsTheFileNamingWhereItIsWrong)
{
    TestWorld world;
    try {
        // The second argument is the name the text is loaded under; errors report it as
        // broken.json.
        world.load(GetParam().json, "broken");
        // Ends the test at once, so the check for leftover roots is made only after a refusal.
        FAIL() << "loaded a broken file: " << GetParam().what;
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
        EXPECT_EQ(e.file(), "broken.json");
    }
    // Some cases hold a good object before the bad one, such as A before B with the duplicate id.
    // Not even the good one may stay in the world.
    EXPECT_TRUE(world.engine.roots().empty());
}

// The numbers sit just past a limit or far beyond it. 4294967296 is 2^32 and would become 0 if it
// were cut to 32 bits; 18446744073709551615 is 2^64 - 1 and would become -1 if read as signed.
// 1e300 is a valid double but too large for a float. The expected texts start at the file name or
// at the object path, so each also fixes the order of file, path, field and reason.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, Loader,
    ::testing::Values(BrokenFile{"not JSON", R"({"objects": [)", "broken.json: not valid JSON"},
        BrokenFile{"unknown component",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
            "broken.json: A/B: Nope: unknown component type"},
        BrokenFile{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "lable": "x"}]}]})",
            "broken.json: A: Probe.lable: unknown field"},
        BrokenFile{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "four"}]}]})",
            "broken.json: A: Probe.count: expected a whole number, found the text \"four\""},
        BrokenFile{"int out of range",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 4294967296}]}]})",
            "A: Probe.count: the number 4294967296 does not fit a 32-bit integer"},
        BrokenFile{"int above 2^63",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 18446744073709551615}]}]})",
            "A: Probe.count: the number 18446744073709551615 does not fit a 32-bit integer"},
        BrokenFile{"infinite scale", R"({"objects": [{"name": "A", "scale": 1e300}]})",
            "A: scale: the number 1e+300 is out of range"},
        BrokenFile{"dangling reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": {"ref": "A/Gone"}}]}]})",
            "broken.json: A: Probe.other: no object at \"A/Gone\""},
        BrokenFile{"dangling id",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "items": [null, {"ref": "#x"}]}]}]})",
            "A: Probe.items: entry 1: no object with the id \"x\""},
        BrokenFile{"wrong component behind a reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": {"ref": "B"}}]}, {"name": "B"}]})",
            "A: Probe.peer: the object B has no Probe"},
        BrokenFile{"ambiguous path",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": {"ref": "B"}}]}, {"name": "B"}, {"name": "B"}]})",
            "\"B\" names 2 objects"},
        BrokenFile{"missing template",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": {"template": "templates/none.json"}}]}]})",
            "A: Probe.other: templates/none.json: cannot open the file"},
        BrokenFile{"template outside assets", R"({"objects": [{"template": "../../etc/passwd", "name": "A"}]})",
            "a template is named by its path inside the assets folder"},
        BrokenFile{"game state in a file",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "runtimeOnly": 3}]}]})",
            "A: Probe.runtimeOnly: this field is the game's own state"},
        BrokenFile{"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
            "B: id: the id \"x\" is used twice"},
        BrokenFile{
            "bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "A: position: expected 3 numbers"},
        BrokenFile{"bad colour", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": "#12"}]}]})",
            "A: Probe.tint: expected a colour"},
        BrokenFile{"unnamed object", R"({"objects": [{"tag": "x"}]})", "name: every object needs a name"},
        BrokenFile{
            "unknown key", R"({"objects": [{"name": "A", "colour": 1}]})", "A: colour: unknown key of an object"},
        BrokenFile{"bad setting", R"({"settings": {"physicsStep": 0}, "objects": []})", "settings.physicsStep"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) {
        // A test name may hold only letters, digits and underscores, so every other character is
        // replaced: "int above 2^63" becomes int_above_2_63. Two texts that differ only in such
        // characters would collide.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Loads the real scene first, which shows that a later failure comes from the one field added to
// the copy.
TEST(LoaderFiles, TheGameAssetsLoadAndABrokenCopyFailsNamingFileAndField)
{
    TestWorld world;
    const auto runner = gameAssets() / "scenes" / "runner.json";
    EXPECT_NO_THROW(world.loadFile(runner));

    const auto copy = std::filesystem::temp_directory_path() / "escort-broken-runner.json";
    std::ifstream in(runner);
    Json scene = Json::parse(in);
    std::string brokenObject;
    // Looks only at the top-level objects and not at their children, so the object's name alone is
    // its whole path in the message.
    for (Json& object : scene["objects"]) {
        if (!object.contains("components")) continue;
        // The empty name serves as the flag that nothing is broken yet. Only the first EASY
        // component is changed, so the error can name just one object.
        for (Json& component : object["components"])
            if (component["type"] == "EASY" && brokenObject.empty()) {
                brokenObject = object["name"];
                component["colour"] = 3;
            }
    }
    // Without an EASY component at the top level the copy would be unbroken and the test would
    // prove nothing, so it stops here.
    ASSERT_FALSE(brokenObject.empty());
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(copy) << scene.dump(2);
    // A second world, as the first one already holds the good scene.
    TestWorld other;
    try {
        other.loadFile(copy);
        FAIL() << "a broken copy loaded";
    } catch (const LoadError& e) {
        // The colon before the name ties it to the start of the object path; the same name deeper
        // in a path would follow a slash and not match.
        EXPECT_NE(std::string(e.what()).find(": " + brokenObject + ": EASY.colour: unknown field"), std::string::npos)
            << e.what();
    }
    std::filesystem::remove(copy);
}

}  // namespace
}  // namespace escort::test

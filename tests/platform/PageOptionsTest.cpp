// A browser page's address read as the game's options: each key the page may give, its values
// decoded, and a value that makes no sense named in one line and left at its default.
#include <gtest/gtest.h>

#include "engine/app/PageOptions.h"

namespace escort::test {
namespace {

TEST(PageOptions, EveryKeyTheGameReadsIsTakenDecoded)
{
    const PageOptions options =
        readPageOptions("scene=dome&seed=18446744073709551615&fixedFps=30&trace=1&data=second_tab&mute=true&"
                        "replay=recordings%2Fplay%20one.rec&watch=Hero,Sphere%28Clone%29,,Runner&utm_source=phone");
    EXPECT_EQ(options.scene, "dome");
    EXPECT_EQ(options.seed, 18446744073709551615ull);
    EXPECT_EQ(options.fixedFps, 30);
    EXPECT_TRUE(options.trace);
    EXPECT_EQ(options.data, "second_tab");
    EXPECT_TRUE(options.mute);
    EXPECT_EQ(options.replay, "recordings/play one.rec");
    EXPECT_EQ(options.watch, (std::vector<std::string>{"Hero", "Sphere(Clone)", "Runner"}));
    EXPECT_TRUE(options.problems.empty()) << options.problems.front();

    const PageOptions none = readPageOptions("");
    EXPECT_EQ(none.scene, "");
    EXPECT_FALSE(none.seed || none.fixedFps || none.trace || none.mute);
    EXPECT_TRUE(none.watch.empty());
    EXPECT_TRUE(none.problems.empty());
}

TEST(PageOptions, AValueThatMakesNoSenseIsNamedAndLeftOut)
{
    const struct {
        const char* query;
        const char* named;
    } cases[] = {
        {"scene=../save", "scene=../save"},
        {"scene=", "scene="},
        {"seed=-1", "seed=-1"},
        {"seed=184467440737095516150", "seed=184467440737095516150"},
        {"seed=12abc", "seed=12abc"},
        {"fixedFps=0", "fixedFps=0"},
        {"fixedFps=1001", "fixedFps=1001"},
        {"trace=yes", "trace=yes"},
        {"data=my%20save", "data=my save"},
        {"data=%2F", "data=/"},
    };
    for (const auto& c : cases) {
        const PageOptions options = readPageOptions(c.query);
        ASSERT_EQ(options.problems.size(), 1u) << c.query;
        EXPECT_NE(options.problems[0].find(c.named), std::string::npos) << options.problems[0];
        EXPECT_EQ(options.scene, "") << c.query;
        EXPECT_FALSE(options.seed || options.fixedFps || options.trace) << c.query;
        EXPECT_EQ(options.data, "") << c.query;
    }
    // A "%" without two hex digits after it is only a "%"; the last of a key given twice holds.
    EXPECT_EQ(readPageOptions("replay=100%&replay=a%2").replay, "a%2");
    EXPECT_EQ(readPageOptions("seed=1&seed=2").seed, 2u);
}

}  // namespace
}  // namespace escort::test

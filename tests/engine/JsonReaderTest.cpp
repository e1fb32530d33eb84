// The quick JSON reader gives exactly nlohmann's value for the files it takes, types and all,
// and leaves everything else to nlohmann, so a broken file fails with nlohmann's own message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/JsonReader.h"

namespace escort::test {
namespace {

using Json = nlohmann::json;

// nlohmann's == takes 1, 1u and 1.0 as equal; the reader must give the very same types.
::testing::AssertionResult sameValue(const Json& got, const Json& expected, const std::string& at = "")
{
    if (got.type() != expected.type())
        return ::testing::AssertionFailure() << "at '" << at << "': " << got.type_name() << " " << got.dump() << " for "
                                             << expected.type_name() << " " << expected.dump();
    if (expected.is_object() || expected.is_array()) {
        if (got.size() != expected.size()) return ::testing::AssertionFailure() << "at '" << at << "': sizes differ";
        auto g = got.begin();
        for (auto e = expected.begin(); e != expected.end(); ++e, ++g) {
            const std::string key = expected.is_object() ? e.key() : std::to_string(std::distance(expected.begin(), e));
            if (expected.is_object() && g.key() != e.key())
                return ::testing::AssertionFailure() << "at '" << at << "': key " << g.key() << " for " << e.key();
            if (auto same = sameValue(*g, *e, at + "/" + key); !same) return same;
        }
        return ::testing::AssertionSuccess();
    }
    if (got != expected) return ::testing::AssertionFailure() << "at '" << at << "': " << got << " for " << expected;
    return ::testing::AssertionSuccess();
}

// What a reading says of a text it refuses; empty when it takes it.
template <typename Read> std::string refusal(Read read)
{
    try {
        static_cast<void>(read());
        return "";
    } catch (const Json::exception& e) {
        return e.what();
    }
}

TEST(JsonReader, TakesPlainJsonAsNlohmannReadsIt)
{
    const char* const texts[] = {
        R"({"objects": [{"name": "A", "children": [], "components": [{}]}], "note": ""})",
        " \t\r\n[ true , false,null ]\n",
        R"({"b": 1, "a": {"b": [2, {"c": 3}]}, "a": 4})",  // a key met again: the later value
        R"({"a": {"x": 1}, "a": [1]})",
        "[0, -0, 7, -7, 123456789012345678, -123456789012345678]",
        "[1.5, -0.25, 0.1, 2e3, 2E-3, -1.0e+2, 1e-320, 0.30000000000000004, 3.14159265358979323846]",
        R"(["", "plain", "\"\\\/\b\f\n\r\t", "a\\b", " ~!@#$%^&*()_+`-={}|[]:;'<>?,./"])",
        "42",
        "-1.5",
        R"("text")",
        "null",
        "{}",
        "[]",
        "[[[[[]]]]]",
    };
    for (const char* text : texts) {
        const auto read = readPlainJson(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_TRUE(sameValue(*read, Json::parse(text))) << text;
    }
}

// Text the reader is not sure of, valid or not: nlohmann reads it, and its answer stands.
TEST(JsonReader, LeavesAnythingElseToNlohmann)
{
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::string texts[] = {
        // Valid, but not plain.
        R"(["\u00e9", "\ud83d\ude00"])",
        "[\"\xc3\xa9\"]",
        "\xef\xbb\xbf{}",
        "[1234567890123456789]",
        "[-1234567890123456789]",
        "[18446744073709551616]",
        "[1" + std::string(60, '0') + ".5]",
        deep,
        // Not JSON at all.
        "",
        "  ",
        "{",
        "[1,]",
        R"({"a": 1,})",
        R"({"a" 1})",
        R"({a: 1})",
        "[01]",
        "[1.]",
        "[.5]",
        "[-]",
        "[1e]",
        "[+1]",
        "[1e999]",
        "[-1e999]",
        "tru",
        "nul",
        "[true false]",
        "{} x",
        "\"open",
        "\"tab\there\"",
        std::string("\"nul\0\"", 6),
        R"("\x")",
        "[\xff]",
        "'single'",
        "[NaN]",
    };
    for (const std::string& text : texts) {
        EXPECT_FALSE(readPlainJson(text).has_value()) << text;
        const std::string refused = refusal([&] { return Json::parse(text); });
        EXPECT_EQ(refusal([&] { return parseJson(text); }), refused) << text;
        if (refused.empty()) {
            EXPECT_TRUE(sameValue(parseJson(text), Json::parse(text))) << text;
        }
        EXPECT_TRUE(sameValue(parseJsonOrDiscard(text), Json::parse(text, nullptr, false))) << text;
    }
}

// What the reader is for: every scene, template and sound recipe of the game, read quickly.
TEST(JsonReader, ReadsEveryFileOfTheGame)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ESCORT_SOURCE_ASSETS)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto read = readPlainJson(text);
        ASSERT_TRUE(read.has_value()) << entry.path();
        EXPECT_TRUE(sameValue(*read, Json::parse(text))) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 40);
}

}  // namespace
}  // namespace escort::test

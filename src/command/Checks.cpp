/*
 * Turns away command-line values that would read wrongly, before a command uses them. Each
 * validator looks at the text as typed and returns an empty string to accept it or a complaint,
 * which CLI11 raises as a parse error; parseScreen throws that kind of error itself. The narrower
 * checks are built on the general ones, so a change to finiteNumber, wholeSeed or regularFile
 * reaches the options that share them.
 */
#include "command/Checks.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace escort::command {

CLI::Validator finiteNumber()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            try {
                std::size_t used = 0;
                // stod stops at the first character it cannot use: "5s" gives 5 with one of two
                // characters used, and is refused. Text without a number, or with one too large
                // for a double, throws and ends in the same message.
                if (std::isfinite(std::stod(text, &used)) && used == text.size()) return "";
            } catch (const std::exception&) {
            }
            return "\"" + text + "\" is not a finite number";
        },
        "FINITE");
}

CLI::Validator finiteBetween(double low, double high)
{
    return finiteNumber() & CLI::Range(low, high);
}

CLI::Validator wholeSeed()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            // For an unsigned type from_chars takes no sign and reports overflow instead of
            // wrapping, so "-1" and 2^64 both fail here.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size())
                return "\"" + text + "\" is not a whole number from 0 to 18446744073709551615";
            return "";
        },
        "SEED");
}

CLI::Validator regularFile(const std::string& name, const std::string& kind)
{
    return CLI::Validator(
        [kind](std::string& text) -> std::string {
            namespace fs = std::filesystem;
            std::error_code ec;
            // status follows links, so a link to a regular file passes. With the error code it
            // does not throw for a path it cannot look up.
            const fs::file_status status = fs::status(text, ec);
            if (!fs::exists(status)) return "\"" + text + "\" does not exist";
            if (!fs::is_regular_file(status)) return "\"" + text + "\" is not a regular file (" + kind + ")";
            return "";
        },
        name);
}

CLI::Validator inputScriptFile()
{
    return regularFile("SCRIPT", "a script is a file of JSON lines");
}

CLI::Validator recordingFile()
{
    return regularFile("RECORDING", "a recording is a file a play in a window wrote");
}

CLI::Option* addSeedOption(CLI::App& command, std::uint64_t& seed, const std::string& description)
{
    return command.add_option("--seed", seed, description)->check(wholeSeed())->capture_default_str();
}

CLI::Option* addSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed, const std::string& description)
{
    return command.add_option("--seed", seed, description)->check(wholeSeed());
}

Vec2 parseScreen(const std::string& text)
{
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    // Reading the height up to the end of the text sets eof, so "1080x1920" passes, while
    // "1080x1920p" stops at the p and is refused.
    if (!(in >> w >> x >> h) || x != 'x' || w < 16 || h < 16 || w > 16384 || h > 16384 || !in.eof())
        throw CLI::ValidationError("--screen", "expected WIDTHxHEIGHT in pixels, e.g. 1080x1920");
    return {float(w), float(h)};
}

}  // namespace escort::command

/*
 * Writes a level's result as one trace line and turns such a line back into a LevelResult, through
 * a reader registered during static initialisation.
 */
#include "results/ResultLine.h"

#include <charconv>
#include <string>

namespace escort {

namespace {

const bool registered = registerLevelResultReader(&readResultLine);

// The shortest decimal that reads back as the same float: 0.1 stays 0.1 in the trace.
double traced(float value)
{
    // Widening 0.1f directly would give 0.10000000149011612. No float's shortest text comes near
    // 32 characters, so the conversion always fits.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::stod(std::string(text, end));
}

}  // namespace

void traceResult(Trace& trace, bool completed, float delay, std::int32_t money, float multiplier)
{
    trace.write("result",
        {{"completed", completed}, {"delay", traced(delay)}, {"money", money}, {"multiplier", traced(multiplier)}});
}

std::optional<LevelResult> readResultLine(const Trace::Fields& line)
{
    // Other events yield no result; a field absent from a result line falls back to false or zero.
    if (line.value("event", "") != "result") return std::nullopt;
    LevelResult result;
    result.completed = line.value("completed", false);
    result.delay = line.value("delay", 0.0);
    result.money = line.value("money", 0);
    result.multiplier = line.value("multiplier", 0.0);
    return result;
}

}  // namespace escort

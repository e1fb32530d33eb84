/*
 * Sorts trace lines by event name into counts and lists; a line with none of the names known here
 * goes to the registered reader, if there is one, which may find a level result in it.
 */
#include "engine/app/RunOutcome.h"

namespace escort {

namespace {

LevelResultReader& resultReader()
{
    // A local static is ready at first use, so a reader can be registered during another file's
    // static initialisation.
    static LevelResultReader reader = nullptr;
    return reader;
}

}  // namespace

bool registerLevelResultReader(LevelResultReader reader)
{
    resultReader() = reader;
    return true;
}

void RunOutcome::observe(const Trace::Fields& line)
{
    const std::string event = line.value("event", "");
    if (event == "scene") {
        sceneLoads.push_back(line.value("name", ""));
    } else if (event == "store") {
        ++storeWrites;
        lastWrites[line.value("key", "")] = line.value("value", 0);
    } else if (event == "analytics") {
        analytics.push_back({line.value("status", ""), line.value("text", "")});
    } else if (event == "fault") {
        ++faults;
    } else if (resultReader() != nullptr) {
        if (const std::optional<LevelResult> result = resultReader()(line)) results.push_back(*result);
    }
}

}  // namespace escort

#pragma once

// What the save and the outbox may hold once a run has been stopped short (killed, or its power
// cut) at a point of its trace: the writes and reports traced by then, a hook's writes that are
// kept together counting as one, and perhaps the one in flight; never a torn, mixed or half-kept
// value, and never a level reported complete that the save still holds to play.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayOn.h"
#include "engine/analytics/Analytics.h"
#include "engine/store/SaveFile.h"
#include "engine/store/SaveStore.h"
#include "support/TraceReader.h"

namespace escort::test {

using SavedState = std::map<std::string, std::int32_t, std::less<>>;

// A whole run's trace, read for what a run stopped short of it may have left.
struct Reference {
    std::vector<nlohmann::json> lines;
    std::vector<TracedWrite> writes;
    std::vector<TracedEvent> events;
    std::vector<SavedState> states;  // states[i]: the save after the first i writes
    // batchStart[i]: where the group of writes that write i belongs to begins; the group is on
    // disk whole or not at all. A write of its own is a group of one.
    std::vector<std::size_t> batchStart;
    double wallSeconds = 0;
    // Trace positions (the number of whole lines written) inside a coin shower or a level end.
    std::vector<std::pair<std::size_t, std::size_t>> showers, levelEnds;
};

// The writes each hook keeps together, found in the trace by where they stand: the first boot's
// defaults right after a scene load, the runner's first counters (levelScore then levelNumScore
// in one frame, not after a result), a level end's counters right after its result (its report
// between them), the two shares of a shower's first coin, and a purchase in the shop (the money,
// then the looks bought and the look put on, in one frame).
inline std::vector<std::size_t> batchesOf(const std::vector<nlohmann::json>& lines)
{
    struct Line {
        std::string event, key;
        std::int64_t frame;
    };
    std::vector<Line> parsed;
    for (const auto& j : lines)
        parsed.push_back({j["event"].get<std::string>(), j.value("key", ""), j["frame"].get<std::int64_t>()});
    std::vector<std::size_t> start;
    std::size_t write = 0;
    const auto group = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) start[from + i] = from;
    };
    std::vector<std::size_t> writeAt(parsed.size(), 0);
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        writeAt[i] = write;
        if (parsed[i].event == "store") {
            start.push_back(write);
            ++write;
        }
    }
    bool firstCoinAhead = false;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const Line& at = parsed[i];
        const auto sameFrameStores = [&](std::size_t from, auto accepts) {
            std::size_t n = 0;
            for (std::size_t j = from; j < parsed.size() && parsed[j].frame == at.frame; ++j) {
                if (parsed[j].event == "store" && accepts(parsed[j].key))
                    ++n;
                else if (!(parsed[j].event == "analytics" && n > 0))
                    break;
            }
            return n;
        };
        if (at.event == "scene") {
            group(writeAt[i], sameFrameStores(i + 1, [](const std::string& key) {
                return key == "money" || key == "level" || key == "vibro" || key == "sound";
            }));
        } else if (at.event == "result") {
            firstCoinAhead = true;
            if (i + 1 < parsed.size() && parsed[i + 1].key == "levelScore")
                group(writeAt[i + 1], sameFrameStores(i + 1, [](const std::string& key) {
                    return key == "levelScore" || key == "levelNumScore";
                }));
        } else if (at.event == "store" && at.key == "levelScore" && (i == 0 || parsed[i - 1].event != "result") &&
            i + 1 < parsed.size() && parsed[i + 1].key == "levelNumScore" && parsed[i + 1].frame == at.frame &&
            start[writeAt[i]] == writeAt[i]) {
            group(writeAt[i], 2);
        } else if (at.event == "store" && at.key == "money" && i + 1 < parsed.size() &&
            parsed[i + 1].key == "looksBought" && parsed[i + 1].frame == at.frame) {
            group(writeAt[i], sameFrameStores(i, [](const std::string& key) {
                return key == "money" || key == "looksBought" || key == "heroLook" || key == "guardLook";
            }));
        } else if (at.event == "store" && at.key == "money" && firstCoinAhead) {
            firstCoinAhead = false;
            if (i + 1 < parsed.size() && parsed[i + 1].key == "money" && parsed[i + 1].frame == at.frame)
                group(writeAt[i], 2);
        }
    }
    return start;
}

inline Reference referenceOf(std::vector<nlohmann::json> lines)
{
    Reference r;
    r.lines = std::move(lines);
    r.writes = writesIn(r.lines);
    r.events = eventsIn(r.lines);
    r.states.emplace_back();
    for (const auto& w : r.writes) {
        r.states.push_back(r.states.back());
        r.states.back()[w.key] = w.value;
    }
    r.batchStart = batchesOf(r.lines);
    return r;
}

// The saves a kill may leave once `traced` writes are in the trace: a write of its own is on
// disk before its trace line (so the one in flight may be there too); a group is on disk after
// the last of its lines, before the next write begins.
inline std::vector<std::size_t> possibleSaves(const Reference& r, std::size_t traced)
{
    const std::size_t n = r.writes.size();
    const auto alone = [&](std::size_t i) { return r.batchStart[i] == i && (i + 1 == n || r.batchStart[i + 1] != i); };
    std::vector<std::size_t> saves;
    if (traced < n && r.batchStart[traced] != traced) {
        // Inside a group: none of it yet.
        saves.push_back(r.batchStart[traced]);
        return saves;
    }
    if (traced > 0 && !alone(traced - 1)) saves.push_back(r.batchStart[traced - 1]);  // its last line, not its end
    saves.push_back(traced);
    if (traced < n && alone(traced)) saves.push_back(traced + 1);
    return saves;
}

struct SaveVerdict {
    std::vector<std::string> problems;
    bool wrongSave = false;  // the save held something the game never had on disk at once
    bool untracedWrite = false;  // the stop fell between a write's commit and its trace line
};

// The save and the outbox in `data`, against the whole run, once `lines` of its trace were written.
inline SaveVerdict judgeWhatWasLeft(
    const Reference& r, const std::vector<nlohmann::json>& lines, const std::filesystem::path& data)
{
    SaveVerdict v;
    const auto problem = [&](const std::string& text) { v.problems.push_back(text); };
    if (lines.size() > r.lines.size() || !std::equal(lines.begin(), lines.end(), r.lines.begin()))
        problem("the trace is not the start of the whole run's trace");
    const std::size_t traced = writesIn(lines).size(), events = eventsIn(lines).size();

    SavedState state;
    {
        OpenedSave save = openSave(data);
        if (!save.notice.empty() || !save.keepsProgress) problem("the save did not open as it is: " + save.notice);
        const auto* sqlite = dynamic_cast<const SaveStore*>(save.store.get());
        if (sqlite == nullptr) return v;
        state = sqlite->values();
        const auto saves = possibleSaves(r, traced);
        const auto held = std::find_if(saves.begin(), saves.end(), [&](std::size_t k) { return r.states[k] == state; });
        if (held == saves.end()) {
            v.wrongSave = true;
            std::string could;
            for (const std::size_t k : saves) could += " " + std::to_string(k) + ":" + describe(r.states[k]);
            problem("after " + std::to_string(traced) + " traced writes the save holds " + describe(state) +
                ", where it could hold" + could);
        } else {
            v.untracedWrite = *held == traced + 1;
        }
    }
    OpenedOutbox outbox = openOutbox(data);
    if (!outbox.notice.empty()) problem("the outbox did not open as it is: " + outbox.notice);
    const auto kept = outbox.outbox->events();
    if (kept.size() != events && kept.size() != events + 1)
        problem(std::to_string(events) + " events traced, " + std::to_string(kept.size()) + " in the outbox");
    for (std::size_t i = 0; i < kept.size() && i < r.events.size(); ++i)
        if (kept[i].sequence != std::int64_t(i) + 1 || statusName(kept[i].status) != r.events[i].status ||
            kept[i].text != r.events[i].text)
            problem("outbox event " + std::to_string(i + 1) + " is not the one the game sent");
    if (kept.size() > r.events.size()) problem("the outbox holds more events than the game sent");
    // A level reported complete is one the save has moved past: played again, it would be
    // reported twice.
    const auto level = state.find("levelScore");
    for (const ProgressionEvent& e : kept) {
        if (e.status != ProgressionStatus::Complete) continue;
        const std::int32_t completed = std::atoi(e.text.substr(e.text.find(' ') + 1).c_str());
        if (level == state.end() || level->second <= completed)
            problem("the outbox reports " + e.text + " complete and the save still holds it to play");
    }
    return v;
}

}  // namespace escort::test

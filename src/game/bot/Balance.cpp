/*
 * Runs the balance measurement of each level type that offers one and is not left out, and gathers
 * the parts into one report. The other functions are pieces for such measurements: options for a
 * seeded run, a loop that lets the bot play until a result or a time limit, and a parser for level
 * lists.
 */
#include "bot/Balance.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "bot/AutoPlayer.h"
#include "levels/LevelType.h"

namespace escort::bot {

RunOptions balanceRun(const std::string& scene, std::uint64_t seed)
{
    RunOptions options;
    options.scene = scene;
    options.seed = seed;
    return options;
}

std::optional<LevelResult> firstResult(const HeadlessRun& run)
{
    const auto& results = run.outcome().results;
    if (results.empty()) return std::nullopt;
    return results.front();
}

bool playUntilResult(HeadlessRun& run, AutoPlayer& player, double limit, const std::function<void()>& everyFrame)
{
    // The run keeps this callback after the return, holding the player by reference: the player
    // must outlive any further step.
    run.setBeforeFrame([&player](HeadlessRun& r) { player.beforeFrame(r); });
    while (run.time() < limit) {
        run.step();
        // Also called on the frame that brings the result, before the loop ends. It must not be an
        // empty function, which would throw.
        everyFrame();
        if (!run.outcome().results.empty()) return true;
    }
    return false;
}

BalanceReport runBalance(const BalanceOptions& options, const std::function<void(const std::string&)>& progress)
{
    BalanceReport report;
    report.options = options;
    const auto say = [&](const std::string& text) {
        if (progress) progress(text);
    };
    for (const LevelType& type : levelTypes()) {
        if (!type.balance || options.leftOut.count(type.scene) != 0) continue;
        std::unique_ptr<BalancePart> part = type.balance();
        part->play(options, say);
        report.parts.push_back({type.scene, std::move(part)});
    }
    return report;
}

std::vector<int> parseLevels(const std::string& text)
{
    std::vector<int> levels;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        int first = 0, last = 0;
        char dash = 0, rest = 0;
        // The count of items read tells the forms apart: "7" gives 1 and "3-5" gives 3. A fourth
        // item means trailing text, as in "3-5x", and is refused, as is "3-" with 2.
        const int read = std::sscanf(part.c_str(), "%d%c%d%c", &first, &dash, &last, &rest);
        if (read == 1)
            last = first;
        else if (read != 3 || dash != '-')
            throw std::invalid_argument("\"" + part + "\" is not a level or a range like 1-10");
        if (first < 1 || last > 10 || first > last)
            throw std::invalid_argument("levels go from 1 to 10: \"" + part + "\"");
        // Order and repeats are kept: "3,1-2,3" gives 3, 1, 2, 3.
        for (int l = first; l <= last; ++l) levels.push_back(l);
    }
    if (levels.empty()) throw std::invalid_argument("no levels in \"" + text + "\"");
    return levels;
}

}  // namespace escort::bot

/*
 * Measures the runner's layouts by having simulated players run them again and again.
 * playRunnerLevel plays one layout once in a headless run with its own save and seed, and reads
 * the outcome from the squad and the first result. play repeats that over a range of seeds for
 * each level asked for and appends one row of means to levels_. The table, the rows and the chart
 * panels only read levels_, so play has to come before them.
 */
#include "run/RunnerBalance.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "bot/AutoPlayer.h"
#include "bot/BalanceTable.h"
#include "bot/ChartSheet.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneTree.h"
#include "results/TAKE_MONEY.h"
#include "run/SavedKeys.h"
#include "squad/BotScript.h"

namespace escort {

using namespace bot;

namespace {

constexpr double kRunnerLimit = 45.0;  // seconds; a level still going then counts as lost

const glm::vec4 kRecruited{0.23f, 0.48f, 0.86f, 1.0f};
const glm::vec4 kSpent{0.95f, 0.72f, 0.15f, 1.0f};

// Gives null when no object in the scene carries a BotScript; playRunnerLevel then reports no
// guards and no time.
const BotScript* squadOf(const Engine& engine)
{
    const SceneObject* holder = findInRoots(
        engine.roots(), Walk::Everything, [](const SceneObject& o) { return o.findComponent<BotScript>() != nullptr; });
    return holder != nullptr ? holder->findComponent<BotScript>() : nullptr;
}

// The panel is taken by value, so setting its group count leaves the caller's copy alone. A rate
// from 0 to 1 is multiplied by the panel height: 0.75 in a panel 20 high draws a bar of 15.
void winRates(ChartSheet& sheet, const std::vector<RunnerLevelStats>& levels, bool careless, ChartPanel p)
{
    p.groups = int(levels.size());
    p.frame(sheet, "Runner layouts: share of runs won");
    sheet.box({(p.left + p.right) * 0.5f, p.base + p.height}, {p.right - p.left, 0.15f}, kChartRule);
    sheet.text("1", {p.left - 1.0f, p.base + p.height}, 2.4f, kChartInk, render::TextAlign::Right);
    sheet.text("0", {p.left - 1.0f, p.base}, 2.4f, kChartInk, render::TextAlign::Right);
    // The bars of a pair stand 0.55 of a bar width either side of the group's middle, which leaves
    // a tenth of a bar between them. The win bar keeps its left place even when no careless runs
    // were played.
    const float w = p.groupWidth() * 0.32f;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const RunnerLevelStats& s = levels[i];
        const float x = p.middleOf(int(i));
        sheet.bar({x - w * 0.55f, p.base}, w, float(s.winRate) * p.height, kChartWin);
        sheet.text(fixed(s.winRate, 2), {x - w * 0.55f, p.base + float(s.winRate) * p.height + 1.6f}, 2.2f);
        if (careless) {
            sheet.bar({x + w * 0.55f, p.base}, w, float(s.carelessWinRate) * p.height, kChartCareless);
            sheet.text(fixed(s.carelessWinRate, 2),
                {x + w * 0.55f, p.base + float(s.carelessWinRate) * p.height + 1.6f}, 2.2f);
        }
        sheet.text(std::to_string(s.level), {x, p.base - 2.4f}, 2.8f);
    }
}

void guards(ChartSheet& sheet, const std::vector<RunnerLevelStats>& levels, ChartPanel p)
{
    p.groups = int(levels.size());
    p.frame(sheet, "Runner layouts: guards per run (recruited, lost, spent at the finish)");
    // Starting at 1 keeps the division below away from zero when all the means are 0. With a
    // largest mean of 20 and a panel 40 high, one guard is 2 units.
    double most = 1.0;
    for (const RunnerLevelStats& s : levels) most = std::max({most, s.recruited, s.lost, s.spent});
    const float scale = p.height / float(most);
    const float w = p.groupWidth() * 0.24f;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const RunnerLevelStats& s = levels[i];
        const float x = p.middleOf(int(i));
        const double values[3] = {s.recruited, s.lost, s.spent};
        const glm::vec4 colours[3] = {kRecruited, kChartLost, kSpent};
        for (int k = 0; k < 3; ++k) {
            // For k of 0, 1 and 2 the bar stands -1.1, 0 and 1.1 bar widths from the middle.
            const float at = x + (float(k) - 1.0f) * w * 1.1f;
            sheet.bar({at, p.base}, w, float(values[k]) * scale, colours[k]);
            sheet.text(fixed(values[k], 1), {at, p.base + float(values[k]) * scale + 1.6f}, 2.0f);
        }
        sheet.text(std::to_string(s.level), {x, p.base - 2.4f}, 2.8f);
    }
}

}  // namespace

RunnerRun playRunnerLevel(int level, std::uint64_t seed, Skill skill)
{
    RunOptions options = balanceRun("runner", seed);
    // Both counters start at the asked level, so the run does not depend on any progress made
    // before it.
    options.saved = {{std::string(kRunnerLevelKey), level}, {std::string(kRunnerCycleKey), level}};
    HeadlessRun run(options);
    AutoPlayer player(skill);
    // A set, because the callback below sees the same guards again and again: one guard found in
    // 200 calls still counts once, and one that has left the columns stays counted.
    std::set<const SceneObject*> taken;
    const BotScript* squad = squadOf(run.engine());
    // Below 0 stands for a run not yet started, since 0 could be a real time.
    double startedAt = -1.0;
    const bool ended = playUntilResult(run, player, kRunnerLimit, [&] {
        if (squad == nullptr) return;
        for (const auto* column : {&squad->ohrana_1, &squad->ohrana_2})
            for (const ObjectRef& guard : *column)
                if (guard) taken.insert(guard.get());
        // Only the first call that finds the clock moving sets the start, so the wait before it is
        // left out of the seconds.
        if (startedAt < 0 && run.engine().clock().scale() > 0.0f) startedAt = run.time();
    });
    RunnerRun r;
    r.recruited = int(taken.size());
    // A guard counts as lost if its animator is switched off when the run is over.
    for (const SceneObject* guard : taken)
        if (!guard->component<Animator>().enabled) ++r.lost;
    r.spent = squad != nullptr ? squad->scoreFinal : 0;
    r.seconds = startedAt >= 0 ? run.time() - startedAt : 0.0;
    // A run stopped by the time limit has no result to read and keeps the defaults: not won,
    // reward 0.
    if (ended) {
        const LevelResult result = *firstResult(run);
        r.won = result.completed;
        if (r.won) r.reward = TAKE_MONEY::reward(result.money, static_cast<float>(result.multiplier));
    }
    return r;
}

void RunnerBalance::play(const BalanceOptions& options, const std::function<void(const std::string&)>& say)
{
    for (const int level : options.levels) {
        RunnerLevelStats s;
        s.level = level;
        s.runs = options.runs;
        int careless = 0, unsteered = 0;
        for (int i = 0; i < options.runs; ++i) {
            // The three skills share the seed of each round, so their win rates compare like with
            // like. A base seed of 7 and 3 runs gives seeds 7, 8 and 9.
            const std::uint64_t seed = options.seed + std::uint64_t(i);
            const RunnerRun r = playRunnerLevel(level, seed, Skill::Good);
            s.winRate += r.won;
            s.recruited += r.recruited;
            s.lost += r.lost;
            s.spent += r.spent;
            s.reward += double(r.reward);
            if (options.careless) careless += playRunnerLevel(level, seed, Skill::Careless).won;
            if (options.noSteering) unsteered += playRunnerLevel(level, seed, Skill::NoSteering).won;
        }
        if (options.runs > 0) {
            // A double, so the whole-number win counts divide without truncation: 3 wins in 4 runs
            // give 0.75. With no runs the division is skipped and the rates stay 0.
            const double n = options.runs;
            s.winRate /= n, s.recruited /= n, s.lost /= n, s.spent /= n, s.reward /= n;
            s.carelessWinRate = careless / n;
            s.noSteeringWinRate = unsteered / n;
        }
        levels_.push_back(s);
        std::ostringstream line;
        line << "level " << level << ": won " << s.winRate * 100 << "% of " << s.runs;
        say(line.str());
    }
}

void RunnerBalance::printTable(std::ostream& out, const BalanceOptions& options) const
{
    // The last seed named is the first plus runs - 1; the max makes zero runs name the first seed
    // twice instead of counting back below it.
    const int runs = options.runs;
    out << "Runner layouts, " << runs << " bot runs each (seeds " << options.seed << " to "
        << options.seed + std::uint64_t(std::max(runs, 1) - 1) << ")"
        << (options.careless ? ", and as many careless runs" : "")
        << (options.noSteering ? ", and as many that never steer" : "") << ":\n";
    // The headings are spaced to the field widths used below: 5, 6, 10, 13, 11, 7, 7 and 8. Change
    // both together.
    out << "level   win  careless  no steering  recruited   lost  spent  reward\n";
    for (const RunnerLevelStats& s : levels_) {
        out << std::setw(5) << s.level << Fixed{s.winRate, 6, 2} << Share{options.careless, s.carelessWinRate, 10}
            << Share{options.noSteering, s.noSteeringWinRate, 13};
        out << Fixed{s.recruited, 11, 1} << Fixed{s.lost, 7, 1} << Fixed{s.spent, 7, 1} << Fixed{s.reward, 8, 1}
            << "\n";
    }
}

// These names must match the keys that rows() gives its values.
std::vector<std::string> RunnerBalance::columns() const
{
    return {"recruited", "lost", "spent", "reward"};
}

std::vector<BalanceRow> RunnerBalance::rows() const
{
    std::vector<BalanceRow> rows;
    for (const RunnerLevelStats& s : levels_)
        rows.push_back({std::to_string(s.level), s.runs, s.winRate, s.carelessWinRate, s.noSteeringWinRate,
            {{"recruited", s.recruited}, {"lost", s.lost}, {"spent", s.spent}, {"reward", s.reward}}});
    return rows;
}

std::vector<ChartKeyEntry> RunnerBalance::chartKey() const
{
    return {{kRecruited, "recruited"}, {kChartLost, "lost"}, {kSpent, "spent"}};
}

void RunnerBalance::drawPanel(int panel, ChartSheet& sheet, const ChartPanel& at, const BalanceOptions& options) const
{
    if (panel == 0)
        winRates(sheet, levels_, options.careless, at);
    else
        guards(sheet, levels_, at);
}

}  // namespace escort

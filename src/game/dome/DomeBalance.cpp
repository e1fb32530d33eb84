/*
 * Plays the dome level headless, once per seed and skill, and turns the outcomes into a table,
 * rows and a chart panel. playDomeLevel measures one run; play sums the runs into stats_ and then
 * divides those sums in place, so it is called once per object and before any of the reporting
 * methods, which only read stats_.
 */
#include "dome/DomeBalance.h"

#include <algorithm>
#include <sstream>

#include "bot/AutoPlayer.h"
#include "bot/BalanceTable.h"
#include "bot/ChartSheet.h"
#include "dome/Field.h"
#include "engine/core/SceneTree.h"
#include "engine/view/Renderers.h"
#include "results/TAKE_MONEY.h"

namespace escort {

using namespace bot;

namespace {

constexpr double kDomeLimit = 90.0;  // seconds; a level still going then counts as lost

}  // namespace

// A run that hits the time limit has no result: it stays lost with no coins, though its pickups
// and seconds are still filled in.
DomeRun playDomeLevel(std::uint64_t seed, Skill skill)
{
    HeadlessRun run(balanceRun("dome", seed));
    AutoPlayer player(skill);
    DomeRun r;
    double startedAt = -1.0;
    const bool ended = playUntilResult(run, player, kDomeLimit, [&] {
        // The start is the first look at which the game clock runs, so time spent waiting for the
        // tap is not counted.
        if (startedAt < 0 && run.engine().clock().scale() > 0.0f) startedAt = run.time();
        const SceneObject* dome = run.engine().findNamed("Field");
        // The dome can be destroyed when the level ends; the size noted earlier then stands.
        if (dome == nullptr || dome->isDestroyed()) return;
        const Field& field = dome->component<Field>();
        // Zero marks the size as not yet noted. While the multiplier is 1 it is put back to zero;
        // the first look above 1 records the scale, and later looks leave it alone.
        if (field.multiplier == 1)
            r.sizeAtLadder = 0.0f;
        else if (r.sizeAtLadder == 0.0f)
            r.sizeAtLadder = field.scale;
    });
    // A pickup counts as taken when its renderer is off, so it must still be in the tree when the
    // run is over.
    visitRoots(run.engine().roots(), Walk::Everything, [&](const SceneObject& o) {
        if (o.name() == "FieldPatron(Clone)" && !o.component<MeshRenderer>().enabled) ++r.pickups;
    });
    r.seconds = startedAt >= 0 ? run.time() - startedAt : 0.0;
    if (ended) {
        const LevelResult result = *firstResult(run);
        r.won = result.completed;
        r.coins = result.money;
        // A lost level leaves multiplier, rung and reward at 0, and those zeros go into the
        // averages: one win paying 100 and one loss average 50.
        if (r.won) {
            r.multiplier = int(result.multiplier);
            r.rung = rungOf(r.multiplier);
            r.reward = TAKE_MONEY::reward(result.money, static_cast<float>(result.multiplier));
        }
    }
    return r;
}

void DomeBalance::play(const BalanceOptions& options, const std::function<void(const std::string&)>& say)
{
    DomeStats& d = stats_;
    d.runs = options.runs;
    int careless = 0, unsteered = 0;
    for (int i = 0; i < options.runs; ++i) {
        // All skills share the seed, so their results compare on equal terms. From seed 7, three
        // runs use 7, 8 and 9.
        const std::uint64_t seed = options.seed + std::uint64_t(i);
        const DomeRun r = playDomeLevel(seed, Skill::Good);
        d.winRate += r.won;
        d.rung += r.rung;
        d.coins += r.coins;
        d.multiplier += r.multiplier;
        d.reward += double(r.reward);
        d.pickups += r.pickups;
        if (r.won)
            ++d.rungs[std::size_t(r.rung)];
        else
            ++d.lostRuns;
        if (options.careless) careless += playDomeLevel(seed, Skill::Careless).won;
        if (options.noSteering) {
            const DomeRun still = playDomeLevel(seed, Skill::NoSteering);
            unsteered += still.won;
            // The first run sets the minimum, because the initial 0 would otherwise always be the
            // shortest. The maximum can start from 0, as no run lasts less.
            d.noSteeringLasted[0] = i == 0 ? still.seconds : std::min(d.noSteeringLasted[0], still.seconds);
            d.noSteeringLasted[1] = std::max(d.noSteeringLasted[1], still.seconds);
        }
    }
    // With no runs the totals stay 0 instead of being divided by zero.
    if (options.runs > 0) {
        const double n = options.runs;
        d.winRate /= n, d.rung /= n, d.coins /= n, d.multiplier /= n, d.reward /= n, d.pickups /= n;
        d.carelessWinRate = careless / n;
        d.noSteeringWinRate = unsteered / n;
    }
    std::ostringstream line;
    line << "dome: won " << d.winRate * 100 << "% of " << d.runs;
    say(line.str());
}

void DomeBalance::printTable(std::ostream& out, const BalanceOptions& options) const
{
    const DomeStats& d = stats_;
    out << "Dome level, " << d.runs << " bot runs (a fresh road each):\n";
    out << "  win  careless  no steering   rung  coins  multiplier  reward  pickups\n";
    out << Fixed{d.winRate, 5, 2} << Share{options.careless, d.carelessWinRate, 10}
        << Share{options.noSteering, d.noSteeringWinRate, 13};
    out << Fixed{d.rung, 7, 1} << Fixed{d.coins, 7, 1} << Fixed{d.multiplier, 12, 1} << Fixed{d.reward, 8, 1}
        << Fixed{d.pickups, 9, 1} << "\n";
    out << "  where the runs ended: lost " << d.lostRuns;
    // Starts at 1 because a win needs at least one panel, which leaves entry 0 empty.
    for (std::size_t i = 1; i < kLadder.size(); ++i) out << ", x" << kLadder[i] << " " << d.rungs[i];
    out << "\n";
    if (options.noSteering)
        out << "  never steered, a run lasted " << Fixed{d.noSteeringLasted[0], 0, 1} << " to "
            << Fixed{d.noSteeringLasted[1], 0, 1} << " s from the start tap\n";
}

std::vector<std::string> DomeBalance::columns() const
{
    // These names also label the values in rows(), so change both together.
    return {"reward", "rung", "coins", "multiplier", "pickups"};
}

std::vector<BalanceRow> DomeBalance::rows() const
{
    const DomeStats& d = stats_;
    return {{"dome", d.runs, d.winRate, d.carelessWinRate, d.noSteeringWinRate,
        {{"reward", d.reward}, {"rung", d.rung}, {"coins", d.coins}, {"multiplier", d.multiplier},
            {"pickups", d.pickups}}}};
}

void DomeBalance::drawPanel(int, ChartSheet& sheet, const ChartPanel& at, const BalanceOptions& options) const
{
    const DomeStats& d = stats_;
    ChartPanel p = at;
    p.groups = int(kLadder.size());
    // Kept short enough for the sheet's width with the careless runs' share in it too.
    p.frame(sheet,
        "Dome level: where runs ended (" + fixed(d.winRate * 100.0, 0) + "% won, multiplier " + fixed(d.multiplier, 1) +
            ", " + fixed(d.coins, 1) + " coins" +
            (options.careless ? "; careless " + fixed(d.carelessWinRate * 100.0, 0) + "%" : std::string()) + ")");
    // At least 1, so the scale below never divides by zero. If the tallest count is 30, that bar
    // fills the panel and 12 lost runs reach 40% of its height.
    int most = std::max(1, d.lostRuns);
    for (const int n : d.rungs) most = std::max(most, n);
    const float scale = p.height / float(most);
    const float w = p.groupWidth() * 0.6f;
    // Lost runs, then each rung a run can end on: a won run has passed at least one panel.
    for (int i = 0; i < int(kLadder.size()); ++i) {
        const int n = i == 0 ? d.lostRuns : d.rungs[std::size_t(i)];
        const float x = p.middleOf(i);
        sheet.bar({x, p.base}, w, float(n) * scale, i == 0 ? kChartLost : kChartWin);
        sheet.text(std::to_string(n), {x, p.base + float(n) * scale + 1.6f}, 2.2f);
        sheet.text(i == 0 ? "lost" : "x" + std::to_string(kLadder[std::size_t(i)]), {x, p.base - 2.4f}, 2.6f);
    }
}

}  // namespace escort

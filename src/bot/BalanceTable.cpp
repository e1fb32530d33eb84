/*
 * Writes one balance report in two forms, a padded table for people and comma-separated rows for
 * programs. Both functions go through the runner levels first and then the dome, if the report has
 * one. Both write straight to the given stream and leave its number format changed. When the
 * careless runs were left out, the table shows a dash and the CSV an empty field, so the later
 * columns keep their places.
 */
#include "bot/BalanceTable.h"

#include <iomanip>

namespace escort::bot {

namespace {

// The width holds for one output only, so every number brings its own, while the fixed notation
// and the precision stay set on the stream.
struct Fixed {
    double value;
    int width;
    int decimals;
};
std::ostream& operator<<(std::ostream& out, const Fixed& f)
{
    return out << std::setw(f.width) << std::fixed << std::setprecision(f.decimals) << f.value;
}

}  // namespace

void printBalanceTable(std::ostream& out, const BalanceReport& report)
{
    const int runs = report.options.runs;
    // With seed 5 and 20 runs this reads "5 to 24"; the max keeps 0 runs from giving a last seed
    // below the first.
    out << "Runner layouts, " << runs << " bot runs each (seeds " << report.options.seed << " to "
        << report.options.seed + std::uint64_t(std::max(runs, 1) - 1) << ")"
        << (report.options.careless ? ", and as many careless runs" : "") << ":\n";
    out << "level   win  careless  recruited   lost  spent  reward\n";
    for (const RunnerLevelStats& s : report.levels) {
        out << std::setw(5) << s.level << Fixed{s.winRate, 6, 2};
        if (report.options.careless)
            out << Fixed{s.carelessWinRate, 10, 2};
        else
            out << std::setw(10) << "-";
        out << Fixed{s.recruited, 11, 1} << Fixed{s.lost, 7, 1} << Fixed{s.spent, 7, 1} << Fixed{s.reward, 8, 1}
            << "\n";
    }
    if (!report.dome) return;
    const DomeStats& d = *report.dome;
    out << "\nDome level, " << d.runs << " bot runs (a fresh road each):\n";
    out << "  win  careless   rung  coins  multiplier  reward  pickups\n";
    out << Fixed{d.winRate, 5, 2};
    if (report.options.careless)
        out << Fixed{d.carelessWinRate, 10, 2};
    else
        out << std::setw(10) << "-";
    out << Fixed{d.rung, 7, 1} << Fixed{d.coins, 7, 1} << Fixed{d.multiplier, 12, 1} << Fixed{d.reward, 8, 1}
        << Fixed{d.pickups, 9, 1} << "\n";
    out << "  where the runs ended: lost " << d.lostRuns;
    // Starts at 1 because the runs that ended with nothing were printed just before as lost; rungs
    // shares its index with kLadder.
    for (std::size_t i = 1; i < kLadder.size(); ++i) out << ", x" << kLadder[i] << " " << d.rungs[i];
    out << "\n";
}

void writeBalanceCsv(std::ostream& out, const BalanceReport& report)
{
    const bool careless = report.options.careless;
    out << "level,runs,win_rate,careless_win_rate,recruited,lost,spent,reward,rung,coins,multiplier,pickups\n";
    out << std::fixed << std::setprecision(3);
    for (const RunnerLevelStats& s : report.levels) {
        out << s.level << "," << s.runs << "," << s.winRate << ",";
        if (careless) out << s.carelessWinRate;
        // The four commas at the end leave rung, coins, multiplier and pickups empty, so a runner
        // row has the header's twelve columns.
        out << "," << s.recruited << "," << s.lost << "," << s.spent << "," << s.reward << ",,,,\n";
    }
    if (report.dome) {
        const DomeStats& d = *report.dome;
        out << "dome," << d.runs << "," << d.winRate << ",";
        if (careless) out << d.carelessWinRate;
        // Here recruited, lost and spent are the empty ones.
        out << ",,,," << d.reward << "," << d.rung << "," << d.coins << "," << d.multiplier << "," << d.pickups << "\n";
    }
}

}  // namespace escort::bot

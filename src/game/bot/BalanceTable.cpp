#include "bot/BalanceTable.h"

#include <iomanip>

namespace escort::bot {

namespace {

// A share of runs in a column of its own, or a dash where those runs were left out.
struct Share {
    bool measured;
    double value;
    int width;
};

struct Fixed {
    double value;
    int width;
    int decimals;
};
std::ostream& operator<<(std::ostream& out, const Fixed& f)
{
    return out << std::setw(f.width) << std::fixed << std::setprecision(f.decimals) << f.value;
}
std::ostream& operator<<(std::ostream& out, const Share& s)
{
    if (!s.measured) return out << std::setw(s.width) << "-";
    return out << Fixed{s.value, s.width, 2};
}

}  // namespace

void printBalanceTable(std::ostream& out, const BalanceReport& report)
{
    const int runs = report.options.runs;
    out << "Runner layouts, " << runs << " bot runs each (seeds " << report.options.seed << " to "
        << report.options.seed + std::uint64_t(std::max(runs, 1) - 1) << ")"
        << (report.options.careless ? ", and as many careless runs" : "")
        << (report.options.noSteering ? ", and as many that never steer" : "") << ":\n";
    out << "level   win  careless  no steering  recruited   lost  spent  reward\n";
    for (const RunnerLevelStats& s : report.levels) {
        out << std::setw(5) << s.level << Fixed{s.winRate, 6, 2}
            << Share{report.options.careless, s.carelessWinRate, 10}
            << Share{report.options.noSteering, s.noSteeringWinRate, 13};
        out << Fixed{s.recruited, 11, 1} << Fixed{s.lost, 7, 1} << Fixed{s.spent, 7, 1} << Fixed{s.reward, 8, 1}
            << "\n";
    }
    if (!report.dome) return;
    const DomeStats& d = *report.dome;
    out << "\nDome level, " << d.runs << " bot runs (a fresh road each):\n";
    out << "  win  careless  no steering   rung  coins  multiplier  reward  pickups\n";
    out << Fixed{d.winRate, 5, 2} << Share{report.options.careless, d.carelessWinRate, 10}
        << Share{report.options.noSteering, d.noSteeringWinRate, 13};
    out << Fixed{d.rung, 7, 1} << Fixed{d.coins, 7, 1} << Fixed{d.multiplier, 12, 1} << Fixed{d.reward, 8, 1}
        << Fixed{d.pickups, 9, 1} << "\n";
    out << "  where the runs ended: lost " << d.lostRuns;
    for (std::size_t i = 1; i < kLadder.size(); ++i) out << ", x" << kLadder[i] << " " << d.rungs[i];
    out << "\n";
    if (report.options.noSteering)
        out << "  never steered, a run lasted " << Fixed{d.noSteeringLasted[0], 0, 1} << " to "
            << Fixed{d.noSteeringLasted[1], 0, 1} << " s from the start tap\n";
}

void writeBalanceCsv(std::ostream& out, const BalanceReport& report)
{
    const bool careless = report.options.careless, noSteering = report.options.noSteering;
    out << "level,runs,win_rate,careless_win_rate,no_steering_win_rate,recruited,lost,spent,reward,rung,coins,"
           "multiplier,pickups\n";
    out << std::fixed << std::setprecision(3);
    for (const RunnerLevelStats& s : report.levels) {
        out << s.level << "," << s.runs << "," << s.winRate << ",";
        if (careless) out << s.carelessWinRate;
        out << ",";
        if (noSteering) out << s.noSteeringWinRate;
        out << "," << s.recruited << "," << s.lost << "," << s.spent << "," << s.reward << ",,,,\n";
    }
    if (report.dome) {
        const DomeStats& d = *report.dome;
        out << "dome," << d.runs << "," << d.winRate << ",";
        if (careless) out << d.carelessWinRate;
        out << ",";
        if (noSteering) out << d.noSteeringWinRate;
        out << ",,,," << d.reward << "," << d.rung << "," << d.coins << "," << d.multiplier << "," << d.pickups << "\n";
    }
}

}  // namespace escort::bot

// `escort balance`: the bot plays every layout and the dome level many times; the table says
// how they play.
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "bot/Balance.h"
#include "bot/BalanceChart.h"
#include "bot/BalanceTable.h"
#include "command/Checks.h"
#include "command/Command.h"
#include "engine/platform/Window.h"

namespace escort::command {

namespace {

// The initial values are the defaults: a field changes only when its option is given, and
// capture_default_str copies the value it has at that moment into the help.
struct BalanceArgs {
    std::string levels = "1-10";
    int runs = 20;
    std::uint64_t seed = 1;
    bool noDome = false;
    bool noCareless = false;
    std::string csv = "balance.csv";
    std::string chart = "balance.png";
};

class Balance final : public Command {
public:
    explicit Balance(CLI::App& app);
    int run() override;

private:
    // The options write into these fields by reference while the command line is parsed, so they
    // must live as long as the CLI app may parse.
    BalanceArgs args_;
};

Balance::Balance(CLI::App& app)
    : Command(app.add_subcommand(
          "balance", "The autoplay bot plays each layout and the dome level at varied seeds; a table of how they play"))
{
    CLI::App& command = options();
    // Taken as plain text here; run() turns it into level numbers, so a bad list is reported there
    // and not by the parser.
    command.add_option("--levels", args_.levels, "Runner layouts to play: 1-10, 4, 2,5-7")->capture_default_str();
    command.add_option("--runs", args_.runs, "Runs of each level")->check(CLI::Range(1, 10000))->capture_default_str();
    addSeedOption(command, args_.seed, "Seed of the first run; run i plays seed + i");
    command.add_flag("--no-dome", args_.noDome, "Leave the dome level out");
    command.add_flag("--no-careless", args_.noCareless, "Leave the careless runs out");
    command.add_option("--csv", args_.csv, "Write the table as CSV here (empty: none)")->capture_default_str();
    command.add_option("--chart", args_.chart, "Draw the table as a PNG chart here (empty: none)")
        ->capture_default_str();
}

// Plays first, then prints, then writes the files, so a file that cannot be written does not cost
// the user the table.
int Balance::run()
{
    const BalanceArgs& args = args_;
    bot::BalanceOptions options;
    // Caught here and not left to runChosen, which would give the same exit code but not name the
    // option at fault.
    try {
        options.levels = bot::parseLevels(args.levels);
    } catch (const std::invalid_argument& e) {
        std::cerr << "escort: --levels: " << e.what() << "\n";
        return 2;
    }
    options.runs = args.runs;
    options.seed = args.seed;
    // The flags say what to leave out, while the options hold a set of names left out and a
    // positive careless, hence the negation below.
    if (args.noDome) options.leftOut.insert("dome");
    options.careless = !args.noCareless;
    // Progress goes to standard error, so standard output can be piped without it.
    const bot::BalanceReport report =
        bot::runBalance(options, [](const std::string& line) { std::cerr << "escort balance: " << line << "\n"; });
    bot::printBalanceTable(std::cout, report);
    if (!args.csv.empty()) {
        std::ofstream file(args.csv);
        bot::writeBalanceCsv(file, report);
        // A file that did not open is already in a failed state and swallows the writes, so one
        // check after them covers that case too.
        if (!file) {
            std::cerr << "escort: cannot write " << args.csv << "\n";
            return 1;
        }
        std::cout << "table written to " << args.csv << "\n";
    }
    if (!args.chart.empty()) {
        try {
            if (!bot::saveBalanceChart(report, args.chart)) {
                std::cerr << "escort: cannot write " << args.chart << "\n";
                return 1;
            }
            std::cout << "chart drawn in " << args.chart << "\n";
        } catch (const platform::GraphicsUnavailable& e) {
            // A machine that cannot draw is no failure: the table is already out and the exit code
            // stays 0. A chart that was drawn but could not be saved gives 1 above.
            std::cerr << "escort: no chart: this machine cannot draw (" << e.what() << ")\n";
        }
    }
    return 0;
}

}  // namespace

std::unique_ptr<Command> addBalance(CLI::App& app)
{
    return std::make_unique<Balance>(app);
}

}  // namespace escort::command

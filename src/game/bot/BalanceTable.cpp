/*
 * Writes a report out as a table, where each part prints its own lines, or as CSV, where the parts
 * share one header. The header needs every part's columns before the first row goes out, so they
 * are gathered first and each row is then written against that same list.
 */
#include "bot/BalanceTable.h"

#include <algorithm>
#include <iomanip>

namespace escort::bot {

void printBalanceTable(std::ostream& out, const BalanceReport& report)
{
    for (std::size_t i = 0; i < report.parts.size(); ++i) {
        if (i > 0) out << "\n";
        report.parts[i].part->printTable(out, report.options);
    }
}

void writeBalanceCsv(std::ostream& out, const BalanceReport& report)
{
    // Every part's columns, each once, in the order the parts first name them.
    std::vector<std::string> columns;
    for (const BalanceReport::Played& p : report.parts)
        for (const std::string& c : p.part->columns())
            if (std::find(columns.begin(), columns.end(), c) == columns.end()) columns.push_back(c);
    out << "level,runs,win_rate,careless_win_rate,no_steering_win_rate";
    for (const std::string& c : columns) out << "," << c;
    out << "\n";

    const bool careless = report.options.careless, noSteering = report.options.noSteering;
    out << std::fixed << std::setprecision(3);
    for (const BalanceReport::Played& p : report.parts)
        for (const BalanceRow& row : p.part->rows()) {
            out << row.level << "," << row.runs << "," << row.winRate << ",";
            // A measurement left out gives an empty field, not 0.000, which would read as no wins;
            // the comma is written either way.
            if (careless) out << row.carelessWinRate;
            out << ",";
            if (noSteering) out << row.noSteeringWinRate;
            for (const std::string& c : columns) {
                out << ",";
                if (const auto it = row.columns.find(c); it != row.columns.end()) out << it->second;
            }
            out << "\n";
        }
}

}  // namespace escort::bot

#pragma once
// A balance report as designers read it: a table on the terminal and the same rows as CSV,
// each level type's part in turn.

#include <iomanip>
#include <ostream>

#include "bot/Balance.h"

namespace escort::bot {

void printBalanceTable(std::ostream& out, const BalanceReport& report);
void writeBalanceCsv(std::ostream& out, const BalanceReport& report);

// How the parts write their numbers in the table: a number in a column of its own width, and a
// share of runs, or a dash where those runs were left out.
struct Fixed {
    double value;
    int width;
    int decimals;
};
struct Share {
    bool measured;
    double value;
    int width;
};
inline std::ostream& operator<<(std::ostream& out, const Fixed& f)
{
    return out << std::setw(f.width) << std::fixed << std::setprecision(f.decimals) << f.value;
}
inline std::ostream& operator<<(std::ostream& out, const Share& s)
{
    if (!s.measured) return out << std::setw(s.width) << "-";
    return out << Fixed{s.value, s.width, 2};
}

}  // namespace escort::bot

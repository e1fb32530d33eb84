#pragma once
// A balance report as designers read it: a table on the terminal and the same rows as CSV.

#include <ostream>

#include "bot/Balance.h"

namespace escort::bot {

void printBalanceTable(std::ostream& out, const BalanceReport& report);
void writeBalanceCsv(std::ostream& out, const BalanceReport& report);

}  // namespace escort::bot

/*
 * Turns a run's outcome into text for a person. printSummary writes the whole report and calls
 * describe for each level result; describe also stands alone for callers that print one result in
 * a line of their own.
 */
#include "command/Summary.h"

#include <iomanip>
#include <sstream>

#include "results/TAKE_MONEY.h"

namespace escort::command {

std::string describe(const LevelResult& r)
{
    if (!r.completed) return "failed";
    // The multiplier is the float the game passed; the trace holds it exactly.
    const auto multiplier = static_cast<float>(r.multiplier);
    // A stream of its own, so the fixed decimals a caller has set on its output do not reach the
    // numbers: a multiplier of 4 reads "4", not "4.00".
    std::ostringstream text;
    text << "completed, reward " << TAKE_MONEY::reward(r.money, multiplier) << " (money " << r.money << " x multiplier "
         << multiplier << ")";
    return text.str();
}

void printSummary(std::ostream& out, const RunOutcome& s, const RunOptions& options, bool kept)
{
    out << "escort: ran scene " << options.scene << " headless for " << s.frames << " frames (" << std::fixed
        << std::setprecision(2) << s.seconds << " s at " << options.fps << " fps, seed " << options.seed << ")\n";
    out << "  scene loads: " << s.sceneLoads.size();
    for (const auto& name : s.sceneLoads) out << " " << name;
    out << "\n  saved-state writes: " << s.storeWrites;
    if (!s.lastWrites.empty()) {
        out << " (last values:";
        for (const auto& [key, value] : s.lastWrites) out << " " << key << "=" << value;
        out << ")";
    }
    // Without a data folder there was nowhere to keep the state, so nothing is said.
    if (!kept && options.data) out << "; not saved in " << options.data->string() << " (as said above)";
    out << "\n  analytics events: " << s.analytics.size();
    for (const auto& a : s.analytics) out << "\n    " << a.status << " \"" << a.text << "\"";
    out << "\n  level results: " << s.results.size();
    for (const auto& r : s.results) out << "\n    " << describe(r);
    out << "\n  faults (missing references): " << s.faults << "\n";
}

}  // namespace escort::command

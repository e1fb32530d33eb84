#pragma once

#include <cstdint>

#include "engine/app/RunOutcome.h"
#include "engine/core/Trace.h"

namespace escort {

// A level's result in the trace, one "result" line each (docs/trace.md): written by the result
// facade, read back into the run's outcome.
void traceResult(Trace& trace, bool completed, float delay, std::int32_t money, float multiplier);
std::optional<LevelResult> readResultLine(const Trace::Fields& line);

}  // namespace escort

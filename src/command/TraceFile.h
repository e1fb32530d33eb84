#pragma once

#include <fstream>
#include <string>

namespace escort::command {

// The trace file a command writes, opened before anything runs. One that cannot be opened
// stops the command as one that fails later in the run does: TraceNotWritten, with the reason.
std::ofstream openTraceFile(const std::string& file);

}  // namespace escort::command

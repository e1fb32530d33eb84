/*
 * Opens a trace file for writing, or throws with the system's reason.
 */
#include "command/TraceFile.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Trace.h"

namespace escort::command {

std::ofstream openTraceFile(const std::string& file)
{
    // Cleared so an older error is not reported as the reason.
    errno = 0;
    std::ofstream trace(file);
    if (!trace) {
        const int error = errno;
        throw TraceNotWritten(
            "cannot write the trace to " + file + (error != 0 ? " (" + std::string(std::strerror(error)) + ")" : ""));
    }
    return trace;
}

}  // namespace escort::command

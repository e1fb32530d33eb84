/*
 * Builds each trace line from the clock's frame and time and the caller's fields, then hands it to
 * the output and the observer.
 */
#include "engine/core/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/time/Clock.h"

namespace escort {

double roundedSeconds(double seconds)
{
    return std::round(seconds * 1e6) / 1e6;
}

void Trace::write(std::string_view event, const Fields& fields)
{
    if (!enabled()) return;
    ++lines_;
    Fields line = Fields::object();
    line["frame"] = clock_->frame();
    line["t"] = roundedSeconds(clock_->runTime());
    line["event"] = event;
    // A caller's field named like one of the first three replaces its value but keeps its place.
    for (const auto& [key, value] : fields.items()) line[key] = value;
    if (out_ != nullptr) {
        // Cleared so that an older error is not reported as the cause of this failure.
        errno = 0;
        *out_ << line.dump() << '\n';
        out_->flush();
        if (!*out_) {
            const int error = errno;
            failure_ = error != 0 ? std::strerror(error) : "the output refused it";
            // Only the output is dropped: an observer still gets this line and later ones.
            out_ = nullptr;
        }
    }
    if (observer_) observer_(line);
}

}  // namespace escort

/*
 * Passes a pulse on to the trace and the motor when pulses are on and the same strength has rested
 * long enough.
 */
#include "engine/audio/Pulses.h"

#include <string>

#include "engine/core/Trace.h"
#include "engine/time/Clock.h"

namespace escort {

std::string_view pulseName(Pulse pulse) noexcept
{
    switch (pulse) {
    case Pulse::Short:
        return "short";
    case Pulse::Medium:
        return "medium";
    case Pulse::Strong:
        return "strong";
    case Pulse::None:
        break;
    }
    return "none";
}

void Pulses::pulse(Pulse strength) noexcept
{
    if (!on_ || strength == Pulse::None) return;
    double& last = lastFelt_[std::size_t(strength)];
    const double now = clock_.runTime();
    // The slack lets a pulse exactly one gap later through despite rounding.
    if (now - last < kGap - 1e-6) return;
    last = now;
    // pulse() is noexcept, so an exception from the trace must end here; the motor still runs.
    try {
        if (trace_.enabled()) trace_.write("pulse", {{"strength", std::string(pulseName(strength))}});
    } catch (const std::exception&) {
    }
    if (motor_ != nullptr) motor_->pulse(strength);
}

}  // namespace escort

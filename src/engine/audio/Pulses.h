#pragma once

#include <array>

#include "engine/audio/Pulse.h"

namespace escort {

class Clock;
class Trace;

// What makes a pulse felt: the motor of a game controller, or a phone's.
class PulseMotor {
public:
    virtual ~PulseMotor() = default;
    virtual void pulse(Pulse strength) noexcept = 0;
};

// The feedback pulses the game asks for. Each one felt is a line of the trace ("pulse"), with or
// without a motor to feel it on. The switch stops them all; while it is off nothing is traced.
class Pulses {
public:
    Pulses(const Clock& clock, Trace& trace) : clock_(clock), trace_(trace) { }

    // Not felt when the same strength was felt less than a gap ago: a salvo is one long buzz
    // otherwise.
    void pulse(Pulse strength) noexcept;

    void setOn(bool on) noexcept { on_ = on; }
    bool on() const noexcept { return on_; }
    void setMotor(PulseMotor* motor) noexcept { motor_ = motor; }

    static constexpr double kGap = 0.05;  // seconds

private:
    const Clock& clock_;
    Trace& trace_;
    PulseMotor* motor_ = nullptr;
    bool on_ = true;
    std::array<double, 4> lastFelt_{-1e9, -1e9, -1e9, -1e9};
};

}  // namespace escort

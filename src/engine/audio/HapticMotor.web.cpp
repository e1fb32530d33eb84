#include "engine/audio/HapticMotor.h"

namespace escort {

namespace {

// Page.web.js.
extern "C" int escort_can_vibrate();
extern "C" void escort_vibrate(int milliseconds);

// A phone's vibrator has no strength: a stronger pulse is a longer one.
int millisecondsOf(Pulse pulse)
{
    switch (pulse) {
    case Pulse::Short:
        return 20;
    case Pulse::Medium:
        return 45;
    case Pulse::Strong:
        return 120;
    case Pulse::None:
        break;
    }
    return 0;
}

}  // namespace

// The browser's vibrator, where it has one (phones, not desktops or Safari).
HapticMotor::HapticMotor()
{
    started_ = escort_can_vibrate() != 0;
}

HapticMotor::~HapticMotor() = default;

bool HapticMotor::present() const noexcept
{
    return started_;
}

void HapticMotor::pulse(Pulse strength) noexcept
{
    if (const int milliseconds = millisecondsOf(strength); started_ && milliseconds > 0) escort_vibrate(milliseconds);
}

}  // namespace escort

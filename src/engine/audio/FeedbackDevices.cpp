#include "engine/audio/FeedbackDevices.h"

namespace escort {

FeedbackDevices::FeedbackDevices(Audio& audio, Pulses& pulses, bool sound, std::ostream& notices)
    : audio_(audio), pulses_(pulses)
{
    if (motor_.present()) pulses_.setMotor(&motor_);
    if (!sound) return;
    // A broken recipe stays silent; `escort check` names what is wrong with it.
    for (const LoadError& e : audio_.book().readAll())
        notices << "escort: " << e.what() << ": this sound stays silent\n";
    bank_ = std::make_unique<SoundBank>(audio_.book());
    mixer_ = std::make_unique<Mixer>(*bank_);
    device_ = std::make_unique<AudioDevice>(*mixer_, notices);
    if (device_->open()) audio_.setOutput(mixer_.get());
}

FeedbackDevices::~FeedbackDevices()
{
    audio_.setOutput(nullptr);
    pulses_.setMotor(nullptr);
    // The device stops calling the mixer before either goes.
    device_.reset();
}

}  // namespace escort

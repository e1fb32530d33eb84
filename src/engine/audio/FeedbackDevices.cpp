#include "engine/audio/FeedbackDevices.h"

namespace escort {

FeedbackDevices::FeedbackDevices(Audio& audio, Pulses& pulses, bool sound, std::ostream& notices)
    : audio_(audio), pulses_(pulses), notices_(notices)
{
    if (motor_.present()) pulses_.setMotor(&motor_);
    if (!sound) return;
    // A broken recipe stays silent; `escort check` names what is wrong with it.
    for (const LoadError& e : audio_.book().readAll())
        notices << "escort: " << e.what() << ": this sound stays silent\n";
    for (std::size_t i = 0; i < audio_.book().size(); ++i) recipes_.push_back(audio_.book().at(i));
}

void FeedbackDevices::update()
{
    if (recipes_.empty() || device_ != nullptr) return;
    if (!maker_.joinable()) {
        maker_ = std::jthread([this](std::stop_token stop) {
            // At the game's own priority: a lower one is starved on a busy device, and the sounds
            // would come seconds late. The first frame is already shown.
            bank_ = std::make_unique<SoundBank>(recipes_, kSampleRate, stop);
            if (bank_->complete()) made_.store(true, std::memory_order_release);
        });
        return;
    }
    if (!made_.load(std::memory_order_acquire)) return;
    mixer_ = std::make_unique<Mixer>(*bank_);
    device_ = std::make_unique<AudioDevice>(*mixer_, notices_);
    if (device_->open()) audio_.setOutput(mixer_.get());
}

FeedbackDevices::~FeedbackDevices()
{
    maker_ = {};
    audio_.setOutput(nullptr);
    pulses_.setMotor(nullptr);
    // The device stops calling the mixer before either goes.
    device_.reset();
}

}  // namespace escort

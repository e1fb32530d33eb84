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
    std::vector<SoundRecipe> recipes;
    for (std::size_t i = 0; i < audio_.book().size(); ++i) recipes.push_back(audio_.book().at(i));
    if (!recipes.empty()) maker_ = std::make_unique<SoundMaker>(std::move(recipes));
}

void FeedbackDevices::update()
{
    if (!maker_) return;
    maker_->work();
    bank_ = maker_->takeMade();
    if (!bank_) return;
    maker_.reset();
    mixer_ = std::make_unique<Mixer>(*bank_);
    device_ = std::make_unique<AudioDevice>(*mixer_, notices_);
    if (device_->open()) audio_.setOutput(mixer_.get());
}

FeedbackDevices::~FeedbackDevices()
{
    maker_.reset();
    audio_.setOutput(nullptr);
    pulses_.setMotor(nullptr);
    // The device stops calling the mixer before either goes.
    device_.reset();
}

}  // namespace escort

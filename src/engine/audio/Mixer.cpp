#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace escort {

namespace {

constexpr float kMasterGain = 0.7f;  // headroom for effects piling up on the music
constexpr float kLimiterRelease = 0.15f;  // seconds for the limiter to let go again
constexpr float kHushSeconds = 0.01f;  // short enough to feel instant, long enough not to click
constexpr float kCrossfadeSeconds = 0.6f;  // one loop into the next

}  // namespace

Mixer::Mixer(const SoundBank& bank)
    : bank_(bank), release_(std::exp(-1.0f / (kLimiterRelease * float(bank.sampleRate()))))
{
}

void Mixer::send(const Command& command) noexcept
{
    if (!commands_.push(command)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void Mixer::start(std::size_t sound, std::size_t pitch) noexcept
{
    if (sound < bank_.size())
        send({Command::Kind::Start, std::uint32_t(sound), std::uint32_t(std::min(pitch, bank_.pitches(sound) - 1))});
}

void Mixer::loop(std::size_t sound) noexcept
{
    if (sound < bank_.size()) send({Command::Kind::Loop, std::uint32_t(sound), 0});
}

void Mixer::hush() noexcept
{
    send({Command::Kind::Hush, 0, 0});
}

std::size_t Mixer::playingVoices() const noexcept
{
    return std::size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.data != nullptr; }));
}

Mixer::Voice Mixer::make(std::uint32_t sound, std::uint32_t pitch) const noexcept
{
    const std::span<const std::int16_t> samples = bank_.samples(sound, pitch);
    Voice v;
    v.data = samples.data();
    v.length = samples.size();
    v.loop = bank_.loops(sound);
    v.sound = sound;
    return v;
}

void Mixer::Voice::fadeTo(float to, float samples) noexcept
{
    target = to;
    fadeStep = std::abs(to - gain) / std::max(samples, 1.0f);
}

float Mixer::Voice::next() noexcept
{
    const float out = float(data[position]) * (gain * SoundBank::kSampleStep);
    if (gain != target) gain = gain < target ? std::min(target, gain + fadeStep) : std::max(target, gain - fadeStep);
    if (++position == length) {
        if (loop)
            position = 0;
        else
            data = nullptr;
    }
    if (gain <= 0.0f && target <= 0.0f) data = nullptr;
    return out;
}

void Mixer::apply(const Command& command) noexcept
{
    switch (command.kind) {
    case Command::Kind::Start: {
        // A free voice, or else the one that has played longest.
        Voice* slot = &voices_[0];
        for (Voice& v : voices_) {
            if (v.data == nullptr) {
                slot = &v;
                break;
            }
            if (v.started < slot->started) slot = &v;
        }
        if (slot->data != nullptr) ++stolen_;
        *slot = make(command.sound, command.pitch);
        slot->started = ++starts_;
        break;
    }
    case Command::Kind::Loop: {
        if (music_[0].data != nullptr && music_[0].sound == command.sound && music_[0].target > 0.0f) break;
        music_[1] = music_[0];
        if (music_[1].data != nullptr) music_[1].fadeTo(0.0f, samplesIn(kCrossfadeSeconds));
        music_[0] = make(command.sound, 0);
        music_[0].gain = 0.0f;
        music_[0].fadeTo(1.0f, samplesIn(kCrossfadeSeconds));
        break;
    }
    case Command::Kind::Hush:
        for (Voice& v : voices_)
            if (v.data != nullptr) v.fadeTo(0.0f, samplesIn(kHushSeconds));
        for (Voice& v : music_)
            if (v.data != nullptr) v.fadeTo(0.0f, samplesIn(kHushSeconds));
        break;
    }
}

void Mixer::mix(std::span<float> stereo) noexcept
{
    for (Command command; commands_.pop(command);) apply(command);
    busiest_ = std::max(busiest_, playingVoices());
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (Voice& v : music_)
            if (v.data != nullptr) sum += v.next();
        for (Voice& v : voices_)
            if (v.data != nullptr) sum += v.next();
        sum *= kMasterGain;
        // Instant attack, slow release: the gain never lets a sample past the ceiling.
        const float level = std::abs(sum);
        envelope_ = std::max(level, envelope_ * release_);
        const float out = envelope_ > kCeiling ? std::clamp(sum * (kCeiling / envelope_), -kCeiling, kCeiling) : sum;
        loudest_ = std::max(loudest_, std::abs(out));
        stereo[2 * f] = out;
        stereo[2 * f + 1] = out;
    }
}

}  // namespace escort

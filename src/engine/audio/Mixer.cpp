#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace escort {

namespace {

constexpr float kLimiterRelease = 0.15f;  // seconds for the limiter to let go again
constexpr float kHushSeconds = 0.01f;  // short enough to feel instant, long enough not to click
constexpr float kCrossfadeSeconds = 0.6f;  // one loop into the next
constexpr float kGiveWaySeconds = 0.01f;  // an effect making way for a newer one of its own
constexpr float kHushWorldSeconds = 0.08f;  // the level going quiet as a menu comes over it
// The music dips within a few hundredths of a second, before the ear takes in the stinger, and
// comes back slowly enough not to pump.
constexpr float kDuckDownSeconds = 0.02f;
constexpr float kDuckUpSeconds = 0.35f;
constexpr std::size_t kDuckEvery = 256;  // samples between two looks at what asks for a dip

float shareEachSample(float seconds, int sampleRate)
{
    return 1.0f - std::exp(-1.0f / (seconds * float(sampleRate)));
}

}  // namespace

Mixer::Mixer(const SoundBank& bank)
    : bank_(bank),
      limiter_(kCeiling, kLimiterRelease, bank.sampleRate()),
      duckDown_(shareEachSample(kDuckDownSeconds, bank.sampleRate())),
      duckUp_(shareEachSample(kDuckUpSeconds, bank.sampleRate()))
{
}

void Mixer::send(const Command& command) noexcept
{
    // A full ring loses the command and counts it, so that the game's thread does not wait.
    if (!commands_.push(command)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void Mixer::start(std::size_t sound, std::size_t pitch) noexcept
{
    if (sound < bank_.size() && bank_.pitches(sound) > 0)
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

void Mixer::hushWorld() noexcept
{
    send({Command::Kind::HushWorld, 0, 0});
}

std::size_t Mixer::playingVoices() const noexcept
{
    return std::size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.data != nullptr; }));
}

Mixer::Voice Mixer::make(std::uint32_t sound, std::uint32_t pitch) const noexcept
{
    const std::span<const std::int16_t> samples = bank_.samples(sound, pitch);
    Voice v;
    v.data = samples.empty() ? nullptr : samples.data();  // a sound not made plays nothing
    v.length = samples.size();
    v.loop = bank_.loops(sound);
    v.sound = sound;
    return v;
}

void Mixer::Voice::fadeTo(float to, float samples) noexcept
{
    target = to;
    // Worked out from the present gain, so a fade begun in the middle of another still takes the
    // time asked for.
    fadeStep = std::abs(to - gain) / std::max(samples, 1.0f);
}

void Mixer::Voice::leave(float samples) noexcept
{
    leaving = true;
    fadeTo(0.0f, samples);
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

void Mixer::startEffect(std::uint32_t sound, std::uint32_t pitch) noexcept
{
    // The oldest of its own gives way once the sound has all the voices it may have.
    Voice* oldestOwn = nullptr;
    int own = 0;
    for (Voice& v : voices_) {
        if (v.data == nullptr || v.leaving || v.sound != sound) continue;
        ++own;
        if (oldestOwn == nullptr || v.started < oldestOwn->started) oldestOwn = &v;
    }
    if (oldestOwn != nullptr && own >= bank_.mixing(sound).voices) {
        oldestOwn->leave(samplesIn(kGiveWaySeconds));
        ++gaveWay_;
    }
    // A free voice, or else one already fading out, or else the one that has played longest.
    Voice* slot = &voices_[0];
    for (Voice& v : voices_) {
        if (v.data == nullptr) {
            slot = &v;
            break;
        }
        if (v.leaving != slot->leaving ? v.leaving : v.started < slot->started) slot = &v;
    }
    if (slot->data != nullptr && !slot->leaving) ++stolen_;
    *slot = make(sound, pitch);
    slot->started = ++starts_;
}

void Mixer::apply(const Command& command) noexcept
{
    switch (command.kind) {
    case Command::Kind::Start:
        startEffect(command.sound, command.pitch);
        break;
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
    case Command::Kind::HushWorld:
        for (Voice& v : voices_)
            if (v.data != nullptr && bank_.mixing(v.sound).group == SoundGroup::World)
                v.leave(samplesIn(kHushWorldSeconds));
        break;
    }
}

// The deepest dip asked for by the effects playing: a gain, 1 for none.
float Mixer::duckTarget() const noexcept
{
    float deepest = 0.0f;
    for (const Voice& v : voices_)
        if (v.data != nullptr && !v.leaving) deepest = std::max(deepest, bank_.mixing(v.sound).duck);
    return deepest > 0.0f ? std::pow(10.0f, -deepest / 20.0f) : 1.0f;
}

void Mixer::mix(std::span<float> stereo) noexcept
{
    for (Command command; commands_.pop(command);) apply(command);
    busiest_ = std::max(busiest_, playingVoices());
    const std::size_t frames = stereo.size() / 2;
    // Effects start only at a buffer's start; the dip they ask for is looked at afresh every
    // few milliseconds, so the music comes back as soon as a stinger ends.
    float duck = 1.0f;
    for (std::size_t f = 0; f < frames; ++f) {
        if (f % kDuckEvery == 0) duck = duckTarget();
        float music = 0.0f;
        for (Voice& v : music_)
            if (v.data != nullptr) music += v.next();
        duck_ += (duck - duck_) * (duck < duck_ ? duckDown_ : duckUp_);
        float sum = music * duck_;
        for (Voice& v : voices_)
            if (v.data != nullptr) sum += v.next();
        const float out = limiter_.process(sum * kMasterGain);
        loudest_ = std::max(loudest_, std::abs(out));
        stereo[2 * f] = out;
        stereo[2 * f + 1] = out;
    }
}

}  // namespace escort

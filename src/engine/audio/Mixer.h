#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/CommandQueue.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundOutput.h"

namespace escort {

// Mixes the effects and the music into the device's stereo samples. The game's thread sends it
// what to play through a fixed ring; the device's thread mixes. Neither allocates nor waits.
//
// Effects play on a fixed number of voices: a new one beyond them takes the place of the oldest.
// A sound keeps to its own voices too (Mixing::voices): a new one beyond them makes the oldest
// of its own give way, fading out in a moment. The music fades from one loop into the next, and
// dips under an effect that ducks it. The sum goes through a limiter, so it never reaches full
// scale whatever plays at once.
class Mixer final : public SoundOutput {
public:
    static constexpr std::size_t kVoices = 16;
    // The sum's gain before the limiter. Sounds of one kind never stack (their own voices) and
    // the music dips under stingers, so the mix needs little room over its loudest moments.
    static constexpr float kMasterGain = 1.4f;
    // The highest sample the limiter lets out: 1 dB under full scale.
    static constexpr float kCeiling = 0.891f;
    // Samples from a sound starting to its being heard: the limiter looks that far ahead.
    static constexpr std::size_t kLatency = Limiter::kLookahead;

    explicit Mixer(const SoundBank& bank);

    // The game's side.
    void start(std::size_t sound, std::size_t pitch) noexcept override;
    void loop(std::size_t sound) noexcept override;
    void hush() noexcept override;
    void hushWorld() noexcept override;

    // The device's side: fills interleaved left, right samples.
    void mix(std::span<float> stereo) noexcept;

    // What mixing has seen so far; read on the mixing thread, or once it has stopped.
    std::size_t busiestVoices() const noexcept { return busiest_; }
    std::size_t playingVoices() const noexcept;
    float loudestSample() const noexcept { return loudest_; }
    // Effects cut short to make room for a new one.
    std::uint64_t stolenVoices() const noexcept { return stolen_; }
    // Effects that gave way to a newer one of the same sound.
    std::uint64_t gaveWay() const noexcept { return gaveWay_; }
    std::uint64_t droppedCommands() const noexcept { return dropped_.load(std::memory_order_relaxed); }

private:
    struct Command {
        enum class Kind : std::uint8_t { Start, Loop, Hush, HushWorld } kind = Kind::Start;
        std::uint32_t sound = 0;
        std::uint32_t pitch = 0;
    };

    struct Voice {
        const std::int16_t* data = nullptr;  // null: free
        std::size_t length = 0;
        std::size_t position = 0;
        float gain = 1.0f;
        float target = 1.0f;  // the gain it fades towards
        float fadeStep = 0.0f;  // gain change a sample
        bool loop = false;
        bool leaving = false;  // fading out for good
        std::uint32_t sound = 0;
        std::uint64_t started = 0;

        float next() noexcept;
        void fadeTo(float gain, float samples) noexcept;
        void leave(float samples) noexcept;
    };

    void send(const Command& command) noexcept;
    void apply(const Command& command) noexcept;
    Voice make(std::uint32_t sound, std::uint32_t pitch) const noexcept;
    void startEffect(std::uint32_t sound, std::uint32_t pitch) noexcept;
    float duckTarget() const noexcept;
    float samplesIn(float seconds) const noexcept { return seconds * float(bank_.sampleRate()); }

    const SoundBank& bank_;
    CommandQueue<Command, 256> commands_;
    std::array<Voice, kVoices> voices_{};
    std::array<Voice, 2> music_{};  // the loop playing, and the one fading out under it
    std::uint64_t starts_ = 0;
    Limiter limiter_;
    float duck_ = 1.0f;  // the music's gain under the effects that duck it
    float duckDown_ = 0.0f;  // its share of the way a sample, dipping and coming back
    float duckUp_ = 0.0f;
    std::size_t busiest_ = 0;
    std::uint64_t stolen_ = 0;
    std::uint64_t gaveWay_ = 0;
    float loudest_ = 0.0f;
    std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace escort

#pragma once

#include <array>
#include <cstddef>

namespace escort {

// The last stage of the mix: holds every sample under a ceiling, whatever plays at once, without
// the crackle of a gain that drops in a single sample. It looks a little ahead: each sample
// leaves `kLookahead` samples after it came in, and the gain has already eased down over those
// samples to what the loudest of them needs; it comes back up slowly after. Fixed buffers, no
// allocation: it runs on the audio device's thread.
class Limiter {
public:
    static constexpr std::size_t kLookahead = 72;  // 1.5 ms at 48 kHz

    Limiter(float ceiling, float releaseSeconds, int sampleRate) noexcept;

    // The sample of `kLookahead` samples ago, limited.
    float process(float in) noexcept;

    float ceiling() const noexcept { return ceiling_; }

private:
    static constexpr std::size_t kWindow = kLookahead + 1;

    float ceiling_;
    float releaseShare_;
    float gain_ = 1.0f;
    std::size_t now_ = 0;  // samples taken in
    std::array<float, kLookahead> delayed_{};  // the samples on their way out
    // The least gain the samples of the window need: a queue of (gain, when) with gains rising
    // from its front, so the front is the least.
    std::array<float, kWindow> leastGain_{};
    std::array<std::size_t, kWindow> leastWhen_{};
    std::size_t leastFront_ = 0;
    std::size_t leastCount_ = 0;
    // Those least gains over the window, averaged: the gain eases down along a straight line.
    std::array<float, kWindow> held_{};
    double heldSum_ = double(kWindow);
};

}  // namespace escort

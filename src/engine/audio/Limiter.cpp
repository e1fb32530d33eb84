#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace escort {

Limiter::Limiter(float ceiling, float releaseSeconds, int sampleRate) noexcept
    : ceiling_(ceiling), releaseShare_(1.0f - std::exp(-1.0f / (releaseSeconds * float(sampleRate))))
{
    held_.fill(1.0f);
}

float Limiter::process(float in) noexcept
{
    const std::size_t slot = now_ % kWindow;
    const float level = std::abs(in);
    const float need = level > ceiling_ ? ceiling_ / level : 1.0f;

    // The least need of the last kWindow samples: those needing more than this one never will be
    // the least again while it is in the window.
    while (leastCount_ > 0 && leastGain_[(leastFront_ + leastCount_ - 1) % kWindow] >= need) --leastCount_;
    leastGain_[(leastFront_ + leastCount_) % kWindow] = need;
    leastWhen_[(leastFront_ + leastCount_) % kWindow] = now_;
    ++leastCount_;
    if (leastWhen_[leastFront_] + kWindow <= now_) {
        leastFront_ = (leastFront_ + 1) % kWindow;
        --leastCount_;
    }
    const float least = leastGain_[leastFront_];

    // Averaged over the window, the gain reaches each sample's need by the time that sample
    // leaves: every average it is part of was taken over windows that held it.
    heldSum_ += double(least) - double(held_[slot]);
    held_[slot] = least;
    const float target = float(heldSum_ / double(kWindow));
    gain_ = target < gain_ ? target : gain_ + (target - gain_) * releaseShare_;

    // Its slot holds the sample of kLookahead samples ago until this one takes its place.
    const std::size_t way = now_ % kLookahead;
    const float out = delayed_[way];
    delayed_[way] = in;
    ++now_;
    return std::clamp(out * gain_, -ceiling_, ceiling_);
}

}  // namespace escort

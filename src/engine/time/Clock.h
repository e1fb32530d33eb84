#pragma once

#include <algorithm>
#include <cstdint>

namespace escort {

// Game time. The time scale multiplies it: the frame time is the real frame time (capped) times
// the scale, and inside a physics tick it is the fixed step. At scale 0 game time stands: no
// physics ticks run and scaled waits hold, while frame and late ticks run with frame time 0.
class Clock {
public:
    float frameTime() const noexcept { return inPhysicsTick_ ? fixedStep_ : frameTime_; }
    float fixedStep() const noexcept { return fixedStep_; }
    float scale() const noexcept { return scale_; }
    void setScale(float scale) noexcept { scale_ = std::max(scale, 0.0f); }

    // Scaled seconds since the run began; inside a physics tick, the time of that tick.
    double now() const noexcept { return inPhysicsTick_ ? physicsTime_ : gameTime_; }
    // Unscaled seconds since the run began.
    double runTime() const noexcept { return runTime_; }
    std::uint64_t frame() const noexcept { return frame_; }

    // Settings of the running scene.
    void setFixedStep(float seconds) noexcept { fixedStep_ = std::max(seconds, 1e-4f); }
    void setMaxFrameTime(float seconds) noexcept { maxFrameTime_ = std::max(seconds, 0.0f); }
    float maxFrameTime() const noexcept { return maxFrameTime_; }

    // Engine side, called by the frame loop only.
    void advance(double realSeconds) noexcept
    {
        runTime_ += realSeconds;
        frameTime_ = static_cast<float>(std::min(realSeconds, double(maxFrameTime_))) * scale_;
        gameTime_ += frameTime_;
    }
    bool physicsTickDue() const noexcept
    {
        return scale_ > 0.0f && physicsTime_ + fixedStep_ <= gameTime_ + kDueTolerance;
    }
    void beginPhysicsTick() noexcept
    {
        physicsTime_ += fixedStep_;
        inPhysicsTick_ = true;
    }
    void endPhysicsTick() noexcept { inPhysicsTick_ = false; }
    void endFrame() noexcept { ++frame_; }

    // Frame and step times are sums of doubles: a due time this close counts as reached.
    static constexpr double kDueTolerance = 1e-7;

private:
    float scale_ = 1.0f;
    float fixedStep_ = 0.02f;
    float maxFrameTime_ = 1.0f / 3.0f;
    float frameTime_ = 0.0f;
    double gameTime_ = 0.0;
    double physicsTime_ = 0.0;
    double runTime_ = 0.0;
    std::uint64_t frame_ = 0;
    bool inPhysicsTick_ = false;
};

}  // namespace escort

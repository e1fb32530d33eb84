#pragma once

#include <optional>

namespace escort {

// The length of each frame of a game in a window, read off the wall clock. A game waits for its
// player: while the window is away (minimized, hidden or out of focus; on a phone, the app in
// the background) no frame runs, and it resumes where it was. The first frame after being away,
// like the first after any long stall of the machine, counts as an ordinary frame, not one huge
// step. The time scale is left alone: it is the game's.
class FrameClock {
public:
    // A frame that took longer than this is a stall, counted as an ordinary frame.
    static constexpr double kStall = 0.25;
    static constexpr double kOrdinary = 1.0 / 60.0;

    explicit FrameClock(double now) : last_(now) { }

    void goAway() noexcept { away_ = true; }
    void comeBack(double now) noexcept
    {
        if (away_) last_ = now;
        away_ = false;
    }
    bool isAway() const noexcept { return away_; }

    // Seconds the frame that starts at `now` stands for; none while away.
    std::optional<double> frame(double now) noexcept
    {
        if (away_) return std::nullopt;
        const double length = now - last_;
        last_ = now;
        return length > kStall || length < 0.0 ? kOrdinary : length;
    }

private:
    double last_;
    bool away_ = false;
};

}  // namespace escort

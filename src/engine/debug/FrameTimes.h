#pragma once
// The last few seconds of frame times, for the overlay's graph.
#include <array>
#include <cstddef>

namespace escort::debug {

struct FrameTime {
    float simulation = 0.0f;  // milliseconds of the frame's game code and physics
    float drawing = 0.0f;  // milliseconds of its drawing
};

class FrameTimes {
public:
    static constexpr std::size_t kKept = 240;  // four seconds at 60 frames a second

    void add(FrameTime time)
    {
        simulation_[next_] = time.simulation;
        drawing_[next_] = time.drawing;
        next_ = (next_ + 1) % kKept;
        if (count_ < kKept) ++count_;
        last_ = time;
    }
    FrameTime last() const noexcept { return last_; }
    std::size_t count() const noexcept { return count_; }
    // Oldest first from `offset()`, as a ring.
    const float* simulation() const noexcept { return simulation_.data(); }
    const float* drawing() const noexcept { return drawing_.data(); }
    int offset() const noexcept { return count_ < kKept ? 0 : int(next_); }

private:
    std::array<float, kKept> simulation_{};
    std::array<float, kKept> drawing_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    FrameTime last_;
};

}  // namespace escort::debug

#pragma once
// Whether the level on screen has been lost, read off the trace as it is written: a failed
// result since the scene last loaded, not followed by a completed one. Drawing asks it so that
// a figure told "dead" falls over only where the level is lost.

#include "engine/core/Trace.h"

namespace escort {

class LevelOutcome {
public:
    void observe(const Trace::Fields& line)
    {
        const std::string event = line.value("event", "");
        if (event == "scene")
            lost_ = false;
        else if (event == "result")
            lost_ = !line.value("completed", false);
    }
    bool lost() const noexcept { return lost_; }

private:
    bool lost_ = false;
};

}  // namespace escort

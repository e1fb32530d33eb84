#pragma once

// A test world for the result screen: the small templates under tests/results/data, frames of
// 0.01 s so that every wait of the screen lands on a frame, and a way to ask when something
// first happened.
#include <functional>
#include <string>

#include "support/TestWorld.h"

namespace escort::test {

// Beside this file, wherever the tree is checked out.
inline std::filesystem::path resultTestAssets()
{
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

class ResultWorld : public TestWorld {
public:
    static constexpr double kFrame = 0.01;

    explicit ResultWorld(std::filesystem::path assets = resultTestAssets()) : TestWorld(std::move(assets)) {}

    double now() const { return engine.clock().now(); }
    void step(int count = 1) { frames(count, kFrame); }
    // Frames until `seconds` of game time have passed since now.
    void runFor(double seconds) { step(static_cast<int>(seconds / kFrame + 0.5)); }

    bool exists(std::string_view path) const { return engine.find(path) != nullptr; }

    // Steps until the condition holds and returns the game time then; -1 if it never does
    // within `limit` seconds.
    double until(const std::function<bool()>& condition, double limit = 10.0)
    {
        const double end = now() + limit;
        while (now() < end) {
            if (condition()) return now();
            step();
        }
        return condition() ? now() : -1.0;
    }
    double untilExists(const std::string& path, double limit = 10.0)
    {
        return until([&] { return exists(path); }, limit);
    }
};

}  // namespace escort::test

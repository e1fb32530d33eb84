#pragma once

// A test world for the result screen: the small templates under tests/results/data, frames of
// 0.01 s so that every wait of the screen lands on a frame, and a way to ask when something
// first happened.
#include <functional>
#include <string>

#include "engine/core/TypeInfo.h"
#include "engine/input/TapTargets.h"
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

    explicit ResultWorld(std::filesystem::path assets = resultTestAssets()) : TestWorld(std::move(assets)) { }

    double now() const { return engine.clock().now(); }
    void step(int count = 1) { frames(count, kFrame); }
    // Frames until `seconds` of game time have passed since now.
    void runFor(double seconds) { step(static_cast<int>(seconds / kFrame + 0.5)); }

    bool exists(std::string_view path) const { return engine.find(path) != nullptr; }

    // A finger goes down on the named object in the next frame and comes up in the one after.
    void tap(std::string_view name)
    {
        const std::optional<Vec2> at = tapPointOf(engine, name);
        if (!at) throw std::runtime_error("nothing named " + std::string(name) + " can be tapped");
        Pointer& pointer = engine.pointer();
        pointer.position = *at;
        pointer.held = pointer.wentDown = true;
        step();
        pointer.held = pointer.wentDown = false;
        pointer.wentUp = true;
        step();
        pointer.wentUp = false;
    }

    // A field as the component's own declaration writes it out, private ones included.
    template <class C> static escort::Json field(const C& component, std::string_view name)
    {
        return component.type().field(name)->dump(component);
    }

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

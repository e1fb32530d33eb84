/*
 * Gives tests a component that records each hook it receives as "label:hook" in one log shared by
 * all probes, so the order of calls across several objects can be checked. Its description makes
 * fields of many types, a method and a routine reachable by name. Nothing here empties the log, so
 * entries remain until a test clears it.
 */
#pragma once

// Test components that write what happens to them into a log, in order.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"

namespace escort::test {

inline std::vector<std::string>& hookLog()
{
    // A static inside an inline function is one object for the whole program, so every test file
    // including this header sees the same log.
    static std::vector<std::string> log;
    return log;
}

class Probe : public Behaviour {
public:
    std::string label;
    std::int32_t count = 0;
    float speed = 0;
    bool flag = false;
    Vec3 offset{0};
    Color tint{1, 1, 1, 1};
    ObjectRef other;
    Ref<Probe> peer;
    std::vector<ObjectRef> items;
    std::vector<bool> flags;
    std::int32_t runtimeOnly = 7;
    // Left out of describe, so it is set from C++ rather than by field name.
    bool failInFrameTick = false;

    static void describe(TypeBuilder<Probe>& t)
    {
        t.field("label", &Probe::label)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("other", &Probe::other)
            .field("peer", &Probe::peer)
            .field("items", &Probe::items)
            .field("flags", &Probe::flags, Access::Private)
            .field("runtimeOnly", &Probe::runtimeOnly, Access::Runtime)
            .method<&Probe::Ping>("Ping")
            .routine<&Probe::Blink>("Blink");
    }

    void log(const std::string& what) { hookLog().push_back(label + ":" + what); }

    void onCreate() override { log("create"); }
    void onFirstFrame() override { log("first"); }
    void onPhysicsTick() override { log("physics"); }
    void onFrameTick() override
    {
        log("frame");
        // With other empty, count rises by 1, not 2.
        if (failInFrameTick) {
            ++count;  // a step before the fault keeps its effect
            (void)other->name();  // an empty reference stops the hook here
            ++count;
        }
    }
    void onLateTick() override { log("late"); }

    void Ping() { log("ping@" + std::to_string(engine().clock().now())); }
    Routine Blink()
    {
        log("blink-start");
        co_await Wait{0.1f};
        log("blink-end");
    }
};

}  // namespace escort::test

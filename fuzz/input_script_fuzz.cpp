// libFuzzer target: any bytes as an input script. A script is either read in full, every event
// at a time from 0 to 1000000 s and a point on some screen, or refused with an InputScriptError
// naming the script and the line; nothing may crash, hang or leak.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        for (const escort::InputEvent& e : escort::parseInputScript(in, "fuzz.jsonl")) {
            if (!(e.time >= 0 && e.time <= 1e6) || e.line < 1) __builtin_trap();
            if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) __builtin_trap();
            if (e.kind == escort::InputEvent::Kind::Tap && e.target.empty()) __builtin_trap();
        }
    } catch (const escort::InputScriptError& e) {
        if (std::string(e.what()).rfind("fuzz.jsonl:", 0) != 0) __builtin_trap();
    }
    return 0;
}

#pragma once

// Input-script events made in code, for tests that play a scene headless.
#include <string>

#include "engine/input/InputScript.h"

namespace escort::test {

// A press and release on the named object's button or tap box, `t` seconds into the run.
inline InputEvent tapOn(double t, std::string target)
{
    InputEvent e;
    e.time = t;
    e.kind = InputEvent::Kind::Tap;
    e.target = std::move(target);
    return e;
}

}  // namespace escort::test

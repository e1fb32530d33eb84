#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundName.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace escort {

struct SceneSettings {
    float physicsStep = 0.02f;  // seconds of one physics tick
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float maxFrameTime = 1.0f / 3.0f;  // a longer real frame counts as this long
    SoundName music;  // the loop played from the load on; none: what plays goes on
};

// A scene as loaded from its file: its root objects in file order, and its settings.
struct Scene {
    std::string name;
    std::filesystem::path file;
    std::string source;  // the file's text as it loaded: what a reload falls back on
    SceneSettings settings;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace escort

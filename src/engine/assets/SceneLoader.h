#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/LoadError.h"
#include "engine/assets/Scene.h"

namespace escort {

class TemplateLibrary;

// Scene and template files (JSON; the format is in docs/scene-files.md). Everything is checked
// before anything is returned: unknown component types and fields, wrong value types, dangling
// references and missing files throw LoadError and nothing half-loaded remains.
Scene loadSceneFile(const std::filesystem::path& file, TemplateLibrary& templates);
// The scene of `file` as it read when it held `text` (a scene's `source`), whatever it holds now.
Scene loadSceneAsOnceRead(const std::filesystem::path& file, std::string text, TemplateLibrary& templates);
Scene loadSceneText(const std::string& text, const std::string& displayName, TemplateLibrary& templates);
std::unique_ptr<SceneObject> loadTemplateFile(const std::filesystem::path& file, TemplateLibrary& templates);
std::unique_ptr<SceneObject> loadTemplateText(
    const std::string& text, const std::string& displayName, TemplateLibrary& templates);

// How messages name a file: by its path under the assets folder when it is there.
std::string displayNameOf(const std::filesystem::path& file, const std::filesystem::path& assets);

// The file of a scene given by name ("runner" -> assets/scenes/runner.json) or by path.
std::filesystem::path sceneFileFor(const std::string& nameOrPath, const std::filesystem::path& assets);

}  // namespace escort

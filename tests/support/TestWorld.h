#pragma once

// A small world for tests: an engine over saved state and an analytics outbox in memory, with
// helpers to build scenes from JSON text and to run frames.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/analytics/Analytics.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/store/MemoryStore.h"
#include "support/TraceReader.h"

namespace glm {
// Readable vectors in test failures.
inline void PrintTo(const vec3& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const vec2& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace glm

namespace escort {
inline void PrintTo(const Color& c, std::ostream* os)
{
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace escort

namespace escort::test {

inline std::filesystem::path gameAssets()
{
    return ESCORT_SOURCE_ASSETS;
}

class TestWorld {
public:
    explicit TestWorld(std::filesystem::path assets = gameAssets(), std::uint64_t seed = 1)
        : outbox_(new MemoryOutbox),
          analytics(std::unique_ptr<AnalyticsOutbox>(outbox_), [] { return std::int64_t(0); }),
          engine(EngineServices{store, analytics, std::move(assets), &trace, seed})
    {
    }

    // A scene from JSON text: {"objects": [...]} (see docs/scene-files.md).
    void load(const std::string& json, const std::string& name = "test")
    {
        Scene scene = loadSceneText(json, name + ".json", engine.templates());
        scene.name = name;
        engine.loadScene(std::move(scene));
    }

    void loadFile(const std::filesystem::path& file) { engine.loadScene(file); }

    void frames(int count, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i) engine.runFrame(seconds);
    }
    // Whole frames at `fps` until `seconds` have passed.
    void runFor(double seconds, int fps = 60)
    {
        const int count = static_cast<int>(seconds * fps + 0.5);
        frames(count, 1.0 / fps);
    }

    SceneObject& object(std::string_view path)
    {
        SceneObject* found = engine.find(path);
        if (found == nullptr) throw std::runtime_error("no object at " + std::string(path));
        return *found;
    }

    template <class T> T& component(std::string_view path) { return object(path).component<T>(); }

    const std::vector<ProgressionEvent> events() const { return outbox_->events(); }
    // The trace so far, a JSON object a line.
    std::vector<nlohmann::json> traced() const { return traceLines(trace.str()); }

    MemoryStore store;
    std::ostringstream trace;

private:
    MemoryOutbox* outbox_;

public:
    Analytics analytics;
    Engine engine;
};

}  // namespace escort::test

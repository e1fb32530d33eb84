#pragma once

// One game being played, in a window or headless: its saved state and analytics outbox (from
// a data folder, or in memory), the engine running over them, and the outcome its trace tells.
// The one place where a run opens its data folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Engine.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/DataFolder.h"
#include "engine/app/RunOutcome.h"
#include "engine/store/KeyValueStore.h"

namespace escort {

struct SessionOptions {
    std::optional<std::filesystem::path> data;  // the save folder; none: saved state in memory
    Saving saving = Saving::IfItCan;  // with another copy of the game on `data`
    std::filesystem::path assets;  // empty: the game's own assets folder
    std::ostream* trace = nullptr;  // JSON lines; none when null
    std::string traceName;  // the trace's file, as its errors name it
    std::uint64_t seed = 1;
    Vec2 screen{1080.0f, 1920.0f};
    std::map<std::string, std::int32_t> saved;  // written to the store before the engine starts
};

class Session {
public:
    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A scene by its name under assets/scenes/, or by its path. A bad file throws LoadError.
    void loadScene(const std::string& nameOrPath);

    // Between frames: a trace that could not be written stops the game, throwing
    // TraceNotWritten with the file and the reason.
    void stopIfTraceFailed() const;

    Engine& engine() noexcept { return *engine_; }
    const Engine& engine() const noexcept { return *engine_; }
    KeyValueStore& store() noexcept { return *store_; }
    Analytics& analytics() noexcept { return *analytics_; }
    RunOutcome& outcome() noexcept { return outcome_; }
    const RunOutcome& outcome() const noexcept { return outcome_; }
    const std::filesystem::path& assets() const noexcept { return assets_; }

private:
    std::filesystem::path assets_;
    std::string traceName_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Analytics> analytics_;
    RunOutcome outcome_;  // the trace tells it until the engine is gone
    std::unique_ptr<Engine> engine_;
};

}  // namespace escort

/*
 * Builds a run in order: the store and outbox, the given saved values, then the engine over them,
 * whose trace lines feed the outcome. A failed trace ends the run only when stopIfTraceFailed is
 * called, as loadScene does once the scene is in.
 */
#include "engine/app/Session.h"

#include "engine/app/AssetsFolder.h"
#include "engine/app/DataFolder.h"
#include "engine/assets/SceneLoader.h"
#include "engine/store/MemoryStore.h"

namespace escort {

Session::Session(SessionOptions options)
    : assets_(options.assets.empty() ? gameAssetsFolder() : std::move(options.assets)),
      traceName_(options.traceName.empty() ? std::string("the trace") : "the trace to " + options.traceName)
{
    if (options.data) {
        OpenedDataFolder opened = openDataFolder(*options.data, options.saving);
        store_ = std::move(opened.store);
        analytics_ = std::make_unique<Analytics>(std::move(opened.outbox));
        outcome_.notices = std::move(opened.notices);
    } else {
        store_ = std::make_unique<MemoryStore>();
        analytics_ = std::make_unique<Analytics>(std::make_unique<MemoryOutbox>());
    }
    // Must come before the engine is made, so that it starts with these values in the store.
    for (const auto& [key, value] : options.saved) store_->write(key, value);
    engine_ = std::make_unique<Engine>(
        EngineServices{*store_, *analytics_, assets_, options.trace, options.seed, options.screen});
    // The observer holds this session's address, so a Session must stay where it was built.
    engine_->trace().setObserver([this](const Trace::Fields& line) { outcome_.observe(line); });
}

Session::~Session() = default;

void Session::loadScene(const std::string& nameOrPath)
{
    engine_->loadScene(sceneFileFor(nameOrPath, assets_));
    stopIfTraceFailed();
}

void Session::stopIfTraceFailed() const
{
    const Trace& trace = engine_->trace();
    if (!trace.outputFailed()) return;
    std::string line = "cannot write " + traceName_ + " (" + trace.outputFailure() + ")";
    // When the trace fails before the first frame, as it can while a scene loads, the message
    // leaves out the frame count.
    if (const std::uint64_t frames = engine_->clock().frame(); frames > 0)
        line += "; the game stopped after " + std::to_string(frames) + " frames";
    throw TraceNotWritten(line);
}

}  // namespace escort

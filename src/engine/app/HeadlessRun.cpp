#include "engine/app/HeadlessRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "engine/app/DataFolder.h"
#include "engine/assets/SceneLoader.h"
#include "engine/input/TapTargets.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SaveFile.h"

namespace escort {

namespace fs = std::filesystem;

fs::path gameAssetsFolder()
{
    if (const char* env = std::getenv("ESCORT_ASSETS"); env != nullptr && *env != '\0') return env;
    std::error_code ec;
    const fs::path besideBinary = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
    if (!ec && fs::exists(besideBinary / "scenes")) return besideBinary;
    return ESCORT_SOURCE_ASSETS;
}

HeadlessRun::HeadlessRun(RunOptions options) : options_(std::move(options))
{
    if (options_.fps <= 0) throw std::invalid_argument("the frame rate must be at least 1");
    if (options_.assets.empty()) options_.assets = gameAssetsFolder();
    if (options_.data) {
        OpenedDataFolder opened =
            openDataFolder(*options_.data, options_.mustSave ? Saving::Required : Saving::IfItCan);
        store_ = std::move(opened.store);
        analytics_ = std::make_unique<Analytics>(std::move(opened.outbox));
        summary_.notices = std::move(opened.notices);
    } else {
        store_ = std::make_unique<MemoryStore>();
        analytics_ = std::make_unique<Analytics>(std::make_unique<MemoryOutbox>());
    }
    for (const auto& [key, value] : options_.saved) store_->write(key, value);
    engine_ = std::make_unique<Engine>(
        EngineServices{*store_, *analytics_, options_.assets, options_.trace, options_.seed, options_.screen});
    engine_->trace().setObserver([this](const Trace::Fields& line) { observe(line); });
    watched_.resize(options_.watch.size());
    engine_->loadScene(sceneFileFor(options_.scene, options_.assets));
}

HeadlessRun::~HeadlessRun() = default;

void HeadlessRun::observe(const Trace::Fields& line)
{
    const std::string event = line.value("event", "");
    if (event == "scene") {
        summary_.sceneLoads.push_back(line.value("name", ""));
    } else if (event == "store") {
        ++summary_.storeWrites;
        summary_.lastWrites[line.value("key", "")] = line.value("value", 0);
    } else if (event == "analytics") {
        summary_.analytics.push_back(line.value("status", "") + " \"" + line.value("text", "") + "\"");
    } else if (event == "result") {
        std::ostringstream r;
        r << (line.value("completed", false) ? "completed" : "failed") << ", money " << line.value("money", 0)
          << ", multiplier " << line.value("multiplier", 0.0);
        summary_.results.push_back(r.str());
    } else if (event == "fault") {
        ++summary_.faults;
    }
}

void HeadlessRun::addInput(InputEvent event)
{
    auto& script = options_.input;
    const auto after = std::upper_bound(script.begin() + std::ptrdiff_t(nextEvent_), script.end(), event.time,
        [](double t, const InputEvent& e) { return t < e.time; });
    script.insert(after, std::move(event));
}

void HeadlessRun::applyInput()
{
    Pointer& pointer = engine_->pointer();
    pointer.wentDown = false;
    pointer.wentUp = false;
    if (releaseAfterTap_) {
        releaseAfterTap_ = false;
        pointer.held = false;
        pointer.wentUp = true;
    }
    const double now = time() + 1e-9;
    while (nextEvent_ < options_.input.size() && options_.input[nextEvent_].time <= now) {
        const InputEvent& e = options_.input[nextEvent_++];
        switch (e.kind) {
        case InputEvent::Kind::Press:
            pointer.position = e.position;
            if (!pointer.held) pointer.wentDown = true;
            pointer.held = true;
            break;
        case InputEvent::Kind::Move:
            pointer.position = e.position;
            break;
        case InputEvent::Kind::Release:
            if (pointer.held) pointer.wentUp = true;
            pointer.held = false;
            break;
        case InputEvent::Kind::Tap: {
            const std::optional<Vec2> at = tapPointOf(*engine_, e.target);
            if (!at)
                throw InputScriptError(options_.inputName + ":" + std::to_string(e.line) + ": nothing named \"" +
                    e.target + "\" can be tapped at " + std::to_string(e.time) + " s");
            pointer.position = *at;
            pointer.held = true;
            pointer.wentDown = true;
            releaseAfterTap_ = true;
            break;
        }
        }
    }
    // A pilot adds events for as long as it plays: let go of the ones applied, now and then,
    // or an hour of play keeps a quarter of a million of them.
    if (nextEvent_ >= 1024) {
        options_.input.erase(options_.input.begin(), options_.input.begin() + std::ptrdiff_t(nextEvent_));
        nextEvent_ = 0;
    }
}

void HeadlessRun::watch()
{
    if (options_.watch.empty() || !engine_->trace().enabled()) return;
    for (std::size_t i = 0; i < options_.watch.size(); ++i) {
        if (!watched_[i]) watched_[i] = engine_->findNamed(options_.watch[i]);
        if (SceneObject* o = watched_[i].get()) {
            const Vec3 p = o->position();
            const auto r = [](float v) { return std::round(double(v) * 1e5) / 1e5; };
            engine_->trace().write("watch", {{"object", options_.watch[i]}, {"position", {r(p.x), r(p.y), r(p.z)}}});
        }
    }
}

void HeadlessRun::at(double time, std::function<void(HeadlessRun&)> action)
{
    timed_.push_back({time, std::move(action)});
}

void HeadlessRun::step()
{
    if (beforeFrame_) beforeFrame_(*this);
    const double now = time() + 1e-9;
    for (std::size_t i = 0; i < timed_.size();) {
        if (timed_[i].time <= now) {
            const auto action = std::move(timed_[i].action);
            timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(i));
            action(*this);
        } else {
            ++i;
        }
    }
    applyInput();
    engine_->runFrame(1.0 / options_.fps);
    watch();
    ++frame_;
    summary_.frames = frame_;
    summary_.seconds = time();
}

void HeadlessRun::runFor(double seconds)
{
    const auto frames = static_cast<std::uint64_t>(std::llround(seconds * options_.fps));
    for (std::uint64_t i = 0; i < frames; ++i) step();
}

void printSummary(std::ostream& out, const RunSummary& s, const RunOptions& options)
{
    out << "escort: ran scene " << options.scene << " headless for " << s.frames << " frames (" << std::fixed
        << std::setprecision(2) << s.seconds << " s at " << options.fps << " fps, seed " << options.seed << ")\n";
    out << "  scene loads: " << s.sceneLoads.size();
    for (const auto& name : s.sceneLoads) out << " " << name;
    out << "\n  saved-state writes: " << s.storeWrites;
    if (!s.lastWrites.empty()) {
        out << " (last values:";
        for (const auto& [key, value] : s.lastWrites) out << " " << key << "=" << value;
        out << ")";
    }
    out << "\n  analytics events: " << s.analytics.size();
    for (const auto& a : s.analytics) out << "\n    " << a;
    out << "\n  level results: " << s.results.size();
    for (const auto& r : s.results) out << "\n    " << r;
    out << "\n  faults (missing references): " << s.faults << "\n";
}

}  // namespace escort

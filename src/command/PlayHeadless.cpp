/*
 * Plays a list of scenes one after another without a window, takes a few PNG frames of each and
 * prints what came of it. playHeadless builds a new HeadlessRun per scene and steps it; a hook
 * before each frame lets the pilot act, then lets the FramePlan decide whether that frame is shot.
 * One FrameFolder serves the whole call, and drawing that has failed stays off for later levels
 * while play goes on. Saved values, the exit code and the count of written frames gather across
 * levels and are told at the end.
 */
#include "command/PlayHeadless.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "command/RunArgs.h"
#include "command/Summary.h"
#include "engine/app/FrameCapture.h"
#include "engine/app/HeadlessRun.h"
#include "engine/assets/LoadError.h"
#include "engine/platform/Window.h"
#include "levels/LevelType.h"

namespace escort::command {

namespace fs = std::filesystem;

namespace {

// The moments worth a frame: the start screen, the run every few seconds, the result screen as
// it stands, and the reward being taken.
class FramePlan {
public:
    FramePlan(FrameCapture& capture, fs::path folder, std::string scene)
        : capture_(capture), folder_(std::move(folder)), scene_(std::move(scene))
    {
    }

    // Asks for at most one shot per call, and has to run before the frame it wants is drawn. Until
    // a result is seen only the start and play shots can fall due; after that only the result and
    // reward shots can.
    void beforeFrame(const HeadlessRun& run)
    {
        const double t = run.time();
        const RunOutcome& summary = run.outcome();
        // Set once, at the first result, so a second result does not move the later shots. A
        // result first seen at 30.0 s puts the result shot at 32.6 s and the reward shot at 34.7
        // s, if the run lasts that long.
        if (!resultAt_ && !summary.results.empty()) resultAt_ = t;
        if (resultAt_) {
            if (!shotResult_ && t >= *resultAt_ + 2.6)
                shotResult_ = shoot("result");
            else if (!shotReward_ && t >= *resultAt_ + 4.7)
                shotReward_ = shoot("reward");
            return;
        }
        if (!shotStart_ && t >= 0.4) {
            shotStart_ = shoot("start");
        } else if (t >= nextPlay_ && playShots_ < 4) {
            char label[16];
            std::snprintf(label, sizeof label, "play-%02d", int(t));
            shoot(label);
            ++playShots_;
            // Counted from the due time and not from t, so a late shot does not delay the next:
            // shots fall due at 3, 8, 13 and 18 s, and then the limit of four ends them.
            nextPlay_ += 5.0;
        }
    }

    const std::vector<fs::path>& files() const noexcept { return files_; }

private:
    // Returns true in every case, so that a caller can ask for the shot and set its flag in one
    // statement.
    bool shoot(const std::string& label)
    {
        char name[96];
        // The number is the shot's place in this plan, from 1, which makes the names sort in the
        // order taken: runner-01-start.png, then runner-02-play-03.png.
        std::snprintf(name, sizeof name, "%s-%02zu-%s.png", scene_.c_str(), files_.size() + 1, label.c_str());
        // Kept when the shot is asked for, before it is known to be written; failed writes are
        // learned from the capture.
        files_.push_back(folder_ / name);
        capture_.shootNextFrame(files_.back());
        return true;
    }

    // Not owned: the capture has to outlive the plan.
    FrameCapture& capture_;
    fs::path folder_;
    std::string scene_;
    std::vector<fs::path> files_;
    std::optional<double> resultAt_;
    bool shotStart_ = false;
    bool shotResult_ = false;
    bool shotReward_ = false;
    double nextPlay_ = 3.0;
    int playShots_ = 0;
};

// Frames of an earlier run in a folder given again: the listing says only this run's.
void clearOldFrames(const fs::path& folder, const std::string& scene)
{
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The dash belongs to the prefix, so clearing scene "run" leaves runner-01-start.png
        // alone.
        if (name.rfind(scene + "-", 0) == 0 && entry.path().extension() == ".png") fs::remove(entry.path(), ec);
    }
}

// Where the frames go: the folder asked for, or one of this run's own under the temporary
// folder, made as the first frame is about to be drawn, so that two runs never share one and a
// run that draws nothing leaves nothing behind.
class FrameFolder {
public:
    explicit FrameFolder(std::optional<fs::path> asked) : asked_(std::move(asked)) { }

    // Throws std::runtime_error saying why when the folder cannot be made.
    const fs::path& path()
    {
        // Made on the first call only; later calls, one per drawn level and one for the closing
        // line, get the same folder.
        if (!path_.empty()) return path_;
        std::error_code ec;
        if (asked_) {
            fs::create_directories(*asked_, ec);
            if (ec || !fs::is_directory(*asked_))
                throw std::runtime_error("cannot make the folder " + asked_->string() + " (" +
                    (ec ? ec.message() : std::string("a file is in its place")) + ")");
            path_ = *asked_;
            return path_;
        }
        std::string pattern = (fs::temp_directory_path(ec) / "escort-play-XXXXXX").string();
        // mkdtemp creates the folder and writes its unique name over the X's in place, hence the
        // writable buffer.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a folder in " + fs::path(pattern).parent_path().string() + " (" +
                std::strerror(errno) + ")");
        path_ = pattern;
        fresh_ = true;
        return path_;
    }

    // A folder of its own with no frame in it goes again.
    void tidy() const
    {
        std::error_code ec;
        // remove deletes a directory only when it is empty, so frames in it are never lost; a
        // folder the user asked for is not fresh and stays.
        if (fresh_) fs::remove(path_, ec);
    }

private:
    std::optional<fs::path> asked_;
    fs::path path_;
    bool fresh_ = false;
};

}  // namespace

int playHeadless(const HeadlessPlayOptions& options, std::ostream& out, std::ostream& err)
{
    FrameFolder folder(options.frames);
    int exitCode = 0;
    bool drawing = true;
    bool toldWhy = false;
    std::size_t levelsPlayed = 0;
    std::size_t framesWritten = 0;
    bool allKept = true;  // each level's saved state on disk at its end
    // Later levels overwrite earlier ones, which leaves the last value each key had.
    std::map<std::string, std::int32_t> saved;
    std::vector<std::string> scenes = options.scenes;
    if (scenes.empty())
        for (const LevelType& type : levelTypes()) scenes.push_back(type.scene);
    const std::vector<std::string_view> keys = savedKeys();
    for (std::size_t level = 0; level < scenes.size(); ++level) {
        const std::string& scene = scenes[level];
        RunOptions run;
        run.scene = scene;
        run.data = options.data;
        run.fps = options.fps;
        // Each level gets its own seed, yet the whole call repeats from one: seed 1 gives the
        // levels 1, 2, 3 and so on.
        run.seed = options.seed + level;
        run.screen = Vec2(options.frameSize);
        std::unique_ptr<HeadlessRun> game;
        try {
            game = std::make_unique<HeadlessRun>(run);
        } catch (const LoadError& e) {
            // The one line the window says for the same scene.
            err << "escort: " << e.what() << "\n";
            exitCode = 2;
            // A scene that does not load is skipped and the rest are still played; the 2 is
            // remembered for the end.
            continue;
        }
        if (!toldWhy && !options.why.empty()) out << options.why << "\n";
        toldWhy = true;
        for (const auto& notice : game->outcome().notices) err << notice << "\n";

        std::unique_ptr<FrameCapture> capture;
        if (drawing) {
            try {
                capture = std::make_unique<FrameCapture>(options.frameSize);
            } catch (const platform::GraphicsUnavailable& e) {
                err << "escort: no frames: this machine cannot draw even offscreen (" << e.what() << ")\n";
                // Not tried again for later levels, so the message comes once. The exit code is
                // left as it is: a machine that cannot draw is no failure of the play.
                drawing = false;
            }
        }
        std::unique_ptr<FramePlan> plan;
        if (capture) {
            try {
                // Comes before setDrawer, so when the folder cannot be made the game runs on with
                // no drawer and no plan.
                const fs::path& frames = folder.path();
                if (options.frames) clearOldFrames(frames, scene);
                game->engine().setDrawer(capture.get());
                plan = std::make_unique<FramePlan>(*capture, frames, scene);
            } catch (const std::runtime_error& e) {
                err << "escort: no frames: " << e.what() << "\n";
                drawing = false;
                exitCode = 1;
            }
        }
        const std::unique_ptr<Pilot> pilot = pilotNamed(scene, "bot");
        game->setBeforeFrame([&](HeadlessRun& r) {
            // The pilot acts first, and the shot is asked for after it, both ahead of the frame
            // they concern.
            pilot->beforeFrame(r);
            if (plan) plan->beforeFrame(r);
        });

        // Until the scene reloads after its result, or the time is up.
        const RunOutcome& summary = game->outcome();
        while (game->time() < options.levelSeconds) {
            game->step();
            // The first load is the level's own start, so a second one means a reload. Both
            // conditions are needed: a reload without a result does not end the level.
            if (!summary.results.empty() && summary.sceneLoads.size() > 1) break;
        }

        out << "level " << level + 1 << " of " << scenes.size() << ": " << scene << ", played by the " << pilot->name()
            << " pilot for " << std::fixed << std::setprecision(1) << game->time() << " s: ";
        if (summary.results.empty()) out << "no result yet when the time was up";
        for (std::size_t i = 0; i < summary.results.size(); ++i)
            out << (i > 0 ? "; then " : "") << describe(summary.results[i]);
        if (!summary.results.empty() && summary.sceneLoads.size() > 1) out << "; the level reloaded";
        out << "\n";
        if (summary.faults > 0) out << "  faults (missing references): " << summary.faults << "\n";
        if (plan) {
            out << "  frames:";
            for (const fs::path& file : plan->files()) out << " " << file.filename().string();
            out << "\n";
            framesWritten += capture->shotsWritten();
            for (const auto& file : capture->failedWrites()) {
                err << "escort: cannot write " << file.string() << "\n";
                // max keeps the 2 of a scene that did not load from dropping to 1.
                exitCode = std::max(exitCode, 1);
            }
        }
        for (const std::string_view key : keys)
            if (game->store().has(key)) saved[std::string(key)] = game->store().read(key);
        // Once false it stays false: a single level whose state is not on disk decides the closing
        // line.
        allKept = allKept && game->store().onDisk();
        ++levelsPlayed;
    }
    // With no level loaded there is no state to tell and no folder was made, so only the exit code
    // is left.
    if (levelsPlayed == 0) return exitCode;
    if (!options.data)
        out << "saved state (in memory):";
    else if (allKept)
        out << "saved state in " << options.data->string() << ":";
    else
        out << "state at the end, not saved in " << options.data->string() << " (as said above):";
    for (const std::string_view key : keys) {
        const auto found = saved.find(std::string(key));
        out << " " << key << "=" << (found != saved.end() ? std::to_string(found->second) : std::string("absent"));
    }
    out << "\n";
    if (framesWritten > 0)
        out << "frames are in " << folder.path().string() << "\n";
    else
        folder.tidy();
    return exitCode;
}

}  // namespace escort::command

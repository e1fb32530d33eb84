#pragma once

// The frames the budgets speak of, reached by playing the game headless at 60 frames a second:
// taps on the game's own buttons, a finger that steers, a level result handed to the result
// facade, and, where the game's own scenes never hold such a moment, a bench scene
// (bench/scenes/). A moment can be played for several laps in one run: each lap after the first
// loads the level again, as the game does at every level end, with the same seed, so the later
// laps show the game as it runs once it has played a level.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeldRanges.h"
#include "Thumb.h"
#include "engine/app/HeadlessRun.h"

namespace escort::bench {

class Moment;

// What to play. Times are seconds from the load of the level.
struct Plan {
    std::filesystem::path scene;
    std::uint64_t seed = 1;
    std::filesystem::path saveFolder;  // empty: the saved state in memory
    std::string hero = "Hero";  // the object the finger steers
    double lead = 0.0;  // from the load to the first frame of the moment
    double length = 0.0;  // how long the moment lasts
    std::vector<std::pair<double, std::string>> taps;  // on objects by name
    std::vector<std::pair<double, std::function<void()>>> calls;  // into the game, as a level would
    std::function<void(Moment&)> steer;  // aims the finger, each frame
    std::function<void(Moment&, HeldRanges&)> look;  // notes what a frame held
    int fps = 60;  // frames a second of the run
};

class Moment {
public:
    Moment(Plan plan, int laps);

    HeadlessRun& run() noexcept { return *run_; }
    Engine& engine() noexcept { return run_->engine(); }
    Thumb& thumb() noexcept { return thumb_; }
    int frames() const noexcept { return lengthFrames_; }  // of one lap

    // Untimed: plays from where the run stands (loading the level again after the first lap)
    // up to the first frame of the next lap's moment.
    void arrive();
    // Untimed: the finger's move for the coming frame.
    void prepare();
    // One frame of the game; what the budgets time.
    void step() { run_->step(); }
    // Untimed: notes what the frame just played held.
    void look(HeldRanges& seen)
    {
        if (plan_.look) plan_.look(*this, seen);
    }

private:
    void playTo(std::uint64_t frame);

    Plan plan_;
    int laps_;
    int leadFrames_;
    int lengthFrames_;
    int lap_ = 0;
    std::unique_ptr<HeadlessRun> run_;
    Thumb thumb_;
};

// The runner with a full squad of 24 guards, a salvo in flight and a mob charging (3 s).
Plan runnerFullSquad();
// The runner's cycle 1 as shipped, the first 10 s after Start: recruits in the middle and on both sides.
Plan runnerPlay();
// The dome level right after generation with the most props, 81 clones: the first 3 s after Start.
Plan domeFullest();
// That level played: a finger that goes for the pickups and towers ahead, 30 s after Start.
Plan domePlay();
// Eighteen towers of 32 pieces falling together: 4 s from Start in the tower yard.
Plan towersFalling();
// The same at 50 frames a second, one physics step in every frame, until the pile lies still
// (8 s from Start).
Plan towersFallingSteps();
// Whether any piece of a tower is still moving, that is not yet at rest.
bool piecesMoving(const Engine& engine);
// The coin shower: from the press on Continue until the level loads again (2.5 s).
Plan coinShower();

std::unique_ptr<Moment> play(Plan plan, int laps = 1);

// Objects of the current scene (not those kept across loads), counted for the report.
int countObjects(const Engine& engine);

}  // namespace escort::bench

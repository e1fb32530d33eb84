#pragma once
// The autoplay bot: a player for headless runs that sees only what is on the screen and plays
// with one finger. It taps the start control, steers the hero (or the dome) by dragging,
// lifts the finger when the run is over, reads the result screen and presses continue or
// retry; then the next level, and so on.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bot/Finger.h"
#include "bot/LevelSight.h"
#include "bot/Personality.h"
#include "engine/app/Pilot.h"

namespace escort::bot {

// Registered as the pilots "bot" and "careless bot". Its quickness and steadiness, and the
// noise in its aim, are drawn from the run's seed at its first frame.
class AutoPlayer final : public Pilot {
public:
    explicit AutoPlayer(Skill skill = Skill::Good);

    // Called at the start of every frame, before input: feeds the finger's moves to the run.
    void beforeFrame(HeadlessRun& run) override;
    std::string name() const override;

    // What it has pressed so far, by name, in order: "Start", "Continue(Clone)", ...
    const std::vector<std::string>& presses() const noexcept { return presses_; }

private:
    void newScene();
    // Presses the control, found at `at` (none when it is not shown), once it has been on screen
    // `wait` seconds; true while it is shown.
    bool pressWhenReady(HeadlessRun& run, const std::string& control, std::optional<Vec2> at, double wait);
    void play(HeadlessRun& run, double now);
    float wander(double now);
    float wobble(double now);

    // The sight of each level type met so far, by its scene; none for a type the bot cannot play.
    LevelSight* sightFor(const std::string& scene);

    Skill skill_;
    std::mt19937_64 random_;
    Personality personality_;
    bool seeded_ = false;
    std::map<std::string, std::unique_ptr<LevelSight>> sights_;
    std::optional<Finger> finger_;
    std::uint64_t sceneLoads_ = ~std::uint64_t(0);
    std::map<std::string, double> seen_;  // controls on screen, since when
    std::map<std::string, double> tapped_;  // controls pressed, when
    double nextThought_ = 0.0;
    float decided_ = 0.0f;  // the last target decided
    float aim_ = 0.0f;  // the target the finger works toward now
    std::deque<std::pair<double, float>> intents_;  // decided targets, by when the finger acts
    double wanderUntil_ = 0.0;
    float wanderAim_ = 0.0f;
    float drift_ = 0.0f;  // the hand's drift off its aim
    double driftAt_ = 0.0;
    std::vector<std::string> presses_;
    std::vector<InputEvent> moves_;
};

}  // namespace escort::bot

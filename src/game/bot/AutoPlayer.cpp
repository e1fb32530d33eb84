/*
 * Plays a headless run by turning what is on screen into finger moves, once per frame.
 * beforeFrame() looks for a control to press first, and only when none claims the frame does
 * play() steer. Steering passes through a queue: a target is decided at intervals, waits out the
 * reaction time, then becomes the aim the finger follows with a wobble added. The random choices
 * come from one generator seeded by the run, so adding or reordering a draw changes how a given
 * seed plays.
 */
#include "bot/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/app/HeadlessRun.h"
#include "engine/input/TapTargets.h"
#include "levels/LevelType.h"

namespace escort::bot {

namespace {

constexpr double kTapHold = 0.06;
constexpr double kNoSecondTap = 1.0;  // a control just pressed is not pressed again this soon
// What the bot presses when it sees it, in the order it looks: a menu's button first.
constexpr std::array<std::string_view, 3> kControls = {"Continue(Clone)", "Retry(Clone)", "Start"};

// The multiplier is odd and the arithmetic wraps at 64 bits, so different run seeds stay different
// after mixing.
std::uint64_t mixed(std::uint64_t seed)
{
    return seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
}

const bool registered =
    registerPilot("bot", [](std::string_view) { return std::make_unique<AutoPlayer>(Skill::Good); }) &&
    registerPilot("careless bot", [](std::string_view) { return std::make_unique<AutoPlayer>(Skill::Careless); });

}  // namespace

AutoPlayer::AutoPlayer(Skill skill) : skill_(skill) { }

std::string AutoPlayer::name() const
{
    if (skill_ == Skill::NoSteering) return "bot that never steers";
    return skill_ == Skill::Careless ? "careless bot" : "bot";
}

void AutoPlayer::newScene()
{
    for (auto& [scene, sight] : sights_) sight->forget();
    seen_.clear();
    tapped_.clear();
    intents_.clear();
    aim_ = 0.0f;
    decided_ = 0.0f;
    nextThought_ = 0.0;
    wanderUntil_ = 0.0;
    drift_ = 0.0f;
}

// True claims the frame, so no later control is tried and the hero is not steered.
bool AutoPlayer::pressWhenReady(HeadlessRun& run, const std::string& control, std::optional<Vec2> at, double wait)
{
    const double now = run.time();
    // For a second after its tap a control counts as absent, which lets later controls or steering
    // have the frame while it goes away.
    if (const auto tapped = tapped_.find(control); tapped != tapped_.end() && now - tapped->second < kNoSecondTap)
        return false;
    if (!at) {
        // Forgotten once hidden, so the wait starts afresh when it shows again.
        seen_.erase(control);
        return false;
    }
    // try_emplace keeps the first time seen: with a wait of 0.5, a control first seen at 2.0 is
    // pressed on the first frame from 2.5 on.
    const double since = seen_.try_emplace(control, now).first->second;
    if (now - since < wait) {
        finger_->lift(now, moves_);  // reading the screen
        return true;
    }
    finger_->tap(now, *at, kTapHold, moves_);
    // seen_ is left as it is, so a control still showing when the second is over is pressed again
    // without a new wait.
    tapped_[control] = now;
    presses_.push_back(control);
    return true;
}

void AutoPlayer::beforeFrame(HeadlessRun& run)
{
    Engine& engine = run.engine();
    if (!seeded_) {
        random_.seed(mixed(run.seed()));
        personality_ = Personality::draw(random_);
        seeded_ = true;
    }
    if (!finger_) finger_.emplace(engine.screenSize(), personality_.dragPerFrame);
    // sceneLoads_ starts at the largest value, so the first frame counts as a new scene too.
    if (engine.sceneLoads() != sceneLoads_) {
        sceneLoads_ = engine.sceneLoads();
        newScene();
    }
    moves_.clear();
    // Where the controls are, looked up in one walk of the scene.
    std::array<std::optional<Vec2>, kControls.size()> at;
    tapPointsOf(engine, kControls, at);
    // In the order of kControls: both are read with the same index.
    const double waits[kControls.size()] = {personality_.readScreen, personality_.readScreen, personality_.startAfter};
    bool busy = false;
    for (std::size_t i = 0; i < kControls.size() && !busy; ++i)
        busy = pressWhenReady(run, std::string(kControls[i]), at[i], waits[i]);
    if (!busy) play(run, run.time());
    for (InputEvent& e : moves_) run.addInput(std::move(e));
}

float AutoPlayer::wander(double now)
{
    // The target holds for 0.5 to 2 seconds, but play() asks only when it thinks, so a change
    // waits for the next thought.
    if (now >= wanderUntil_) {
        wanderAim_ = float(std::uniform_real_distribution<double>(-4.0, 4.0)(random_));
        wanderUntil_ = now + std::uniform_real_distribution<double>(0.5, 2.0)(random_);
    }
    return wanderAim_;
}

// A hand does not hold a line exactly: it drifts off and back, slowly, by about `wobble`.
float AutoPlayer::wobble(double now)
{
    // Time stands still here while the finger is not steering; the cap of 0.1 s keeps a long gap
    // from becoming one great jump.
    const double dt = std::clamp(now - driftAt_, 0.0, 0.1);
    driftAt_ = now;
    const double tau = personality_.wobbleTime;
    const double kick = std::normal_distribution<double>(0.0, 1.0)(random_);
    // A pull back to zero plus a random kick, scaled so that the spread settles near `wobble`
    // whatever the frame length. With dt 0.02 and tau 0.5 the pull takes 4% of the drift and the
    // kick is about 0.28 of `wobble`.
    drift_ += float(-drift_ * dt / tau + personality_.wobble * std::sqrt(2.0 * dt / tau) * kick);
    return drift_;
}

LevelSight* AutoPlayer::sightFor(const std::string& scene)
{
    std::unique_ptr<LevelSight>& sight = sights_[scene];
    if (!sight) {
        const LevelType* type = levelTypeOf(scene);
        if (type != nullptr && type->sight) sight = type->sight();
    }
    return sight.get();
}

void AutoPlayer::play(HeadlessRun& run, double now)
{
    const Engine& engine = run.engine();
    const LevelType* type = levelTypeOnScreen(engine);
    Steering steering;
    steering.reaction = float(personality_.reaction);
    LevelSight* sight = type != nullptr ? sightFor(type->scene) : nullptr;
    const LevelLook look = sight != nullptr ? sight->look(engine, now) : LevelLook{};
    if (!look.started || skill_ == Skill::NoSteering) {  // not yet running, or the run is over
        finger_->lift(now, moves_);
        return;
    }
    const float heroX = look.heroX;
    if (now >= nextThought_) {
        nextThought_ = now + personality_.thinkEvery;
        float target = 0.0f;
        if (skill_ == Skill::Careless)
            target = wander(now);
        else
            target = sight->plan(decided_, steering);
        // Kept without the aim noise, so the next plan starts from the decision itself and errors
        // do not build up.
        decided_ = target;
        const float noise = std::normal_distribution<float>(0.0f, personality_.aimNoise)(random_);
        // The reaction time is fixed once drawn, so entries queue in the order they fall due. One
        // decided at 3.0 with a reaction of 0.2 acts from 3.2.
        intents_.emplace_back(now + personality_.reaction, std::clamp(target + noise, steering.left, steering.right));
    }
    // If several are due in one frame, the latest wins.
    while (!intents_.empty() && intents_.front().first <= now) {
        aim_ = intents_.front().second;
        intents_.pop_front();
    }
    finger_->steer(now, heroX, std::clamp(aim_ + wobble(now), steering.left, steering.right), moves_);
}

}  // namespace escort::bot

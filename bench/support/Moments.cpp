/*
 * Plays a level headless up to the frames worth measuring, and defines in Plans which frames those
 * are. A factory such as runnerFullSquad fills a Plan, and play wraps it in a Moment, whose
 * constructor lays all laps on one timeline and schedules their taps and calls up front. arrive
 * then runs to the next lap's first measured frame; from there the caller does prepare and step
 * for each frame, and look after it. The constructor and arrive both count a lap as lead + length
 * + 1 frames, and must agree, or the taps land in the wrong frames.
 */
#include "Moments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BenchScenes.h"
#include "DomeSeeds.h"
#include "dome/Field.h"
#include "dome/Tower.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/RigidBody.h"
#include "hazards/KuchaZluk.h"
#include "hazards/Patron.h"
#include "results/EASY.h"
#include "squad/BotScript.h"

namespace escort::bench {

namespace {

constexpr double kStartTap = 0.5;  // when the finger taps Start, after the load

// Rounds instead of truncating, so a product a hair below a whole number does not lose a frame:
// 6.0 s at 60 gives 360.
int framesOf(double seconds, int fps)
{
    return static_cast<int>(std::lround(seconds * fps));
}

// Tries a dynamic_cast on every component the walk reaches, so objects of a class derived from T
// are visited too.
template <class T, class Visit> void forEachComponent(const Engine& engine, Visit&& visit)
{
    visitRoots(engine.roots(), Walk::Everything, [&](const SceneObject& object) {
        for (const auto& c : object.components())
            if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
    });
}

// Throws instead of returning null, so a path that no longer fits the scene stops the bench rather
// than putting a wrong count in the report.
SceneObject& required(const Engine& engine, const std::string& path)
{
    SceneObject* found = engine.find(path);
    if (found == nullptr) throw std::runtime_error("the scene has no " + path);
    return *found;
}

// The generator's clones: buildings, people and pickups.
int propsAtRoot(const Engine& engine)
{
    int count = 0;
    for (const auto& root : engine.roots()) {
        const std::string& name = root->name();
        if (name == "Tower(Clone)" || name == "Stickman_heads_sphere(Clone)" || name == "FieldPatron(Clone)" ||
            name == "CoinPatron(Clone)")
            ++count;
    }
    return count;
}

// Goes for whatever of the dome level is worth hitting next: the nearest pickup line or tower
// ahead within reach, else the middle of the road.
void aimAtNextProp(Moment& moment)
{
    Engine& engine = moment.engine();
    const SceneObject* runner = engine.find("Runner");
    if (runner == nullptr) return;
    const float z = runner->position().z;
    // The nearest prop in the window wins, whatever its x: with the runner at z 10 and props at z
    // 11, 18 and 30, the distances are 1, 8 and 20, and the one at 18 is chosen. If none
    // qualifies, x stays 0.
    float best = std::numeric_limits<float>::max();
    float x = 0.0f;
    for (const auto& root : engine.roots()) {
        const std::string& name = root->name();
        if (name != "FieldPatron(Clone)" && name != "CoinPatron(Clone)" && name != "Tower(Clone)") continue;
        const float ahead = root->position().z - z;
        // Close ahead it is too late to turn for; past it, gone.
        if (ahead < 1.5f || ahead > 25.0f || ahead >= best) continue;
        best = ahead;
        x = std::clamp(root->position().x, -3.5f, 3.5f);
    }
    moment.thumb().aimAt(x);
}

void noteDome(Moment& moment, HeldRanges& seen)
{
    const SceneObject* field = moment.engine().find("Runner/Field");
    const Field* dome = field != nullptr ? field->findComponent<Field>() : nullptr;
    // A missing field counts as not running. The size is noted just when there is a dome, so
    // without one the report has no dome_size at all.
    seen.note("dome_running", dome != nullptr && !dome->runOver ? 1 : 0);
    if (dome != nullptr) seen.note("dome_size", dome->scale);
}

void notePieces(Moment& moment, HeldRanges& seen)
{
    int down = 0;
    forEachComponent<Tower>(moment.engine(), [&](const Tower& tower) { down += tower.blastShown ? 1 : 0; });
    int moving = 0;
    forEachComponent<RigidBody>(moment.engine(), [&](const RigidBody& body) {
        // Kinematic bodies are left out, and so is slow creeping up to 0.2. piecesMoving below is
        // stricter: there any velocity other than zero counts.
        if (!body.isKinematic() && glm::length(body.velocity()) > 0.2f) ++moving;
    });
    seen.note("towers_down", down);
    seen.note("pieces_moving", moving);
}

Plan startedLevel(std::filesystem::path scene, double lead, double length)
{
    Plan plan;
    plan.scene = std::move(scene);
    plan.lead = lead;
    plan.length = length;
    plan.taps.emplace_back(kStartTap, "Start");
    return plan;
}

}  // namespace

// The members are initialized in the order of their declaration, plan_ first. The others must read
// plan_, with the underscore, since the parameter has been moved from by then.
Moment::Moment(Plan plan, int laps)
    : plan_(std::move(plan)),
      laps_(std::max(laps, 1)),
      leadFrames_(framesOf(plan_.lead, plan_.fps)),
      lengthFrames_(framesOf(plan_.length, plan_.fps)),
      thumb_(plan_.hero)
{
    RunOptions options;
    options.scene = plan_.scene.string();
    options.fps = plan_.fps;
    options.seed = plan_.seed;
    if (!plan_.saveFolder.empty()) options.data = plan_.saveFolder;
    // Each lap after the first begins with one frame that loads the level again.
    std::vector<std::pair<double, std::function<void()>>> calls;
    for (int lap = 0; lap < laps_; ++lap) {
        // The run's frame at which this lap's level has loaded. With a lead of 0.5 s and a length
        // of 10 s at 60 frames a second a lap is 30 + 600 + 1 = 631 frames, so the second lap
        // starts at frame 631 and its tap at 0.5 s falls at about 11.02 s of the run.
        const int load = lap * (leadFrames_ + lengthFrames_ + 1);
        for (const auto& [time, target] : plan_.taps) {
            InputEvent tap;
            tap.time = double(load) / plan_.fps + time;
            tap.kind = InputEvent::Kind::Tap;
            tap.target = target;
            options.input.push_back(tap);
        }
        for (const auto& [time, call] : plan_.calls) calls.emplace_back(double(load) / plan_.fps + time, call);
    }
    // A plan may list its taps in any order. The stable sort keeps taps of the same time in the
    // order the plan gives them.
    std::stable_sort(options.input.begin(), options.input.end(),
        [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    run_ = std::make_unique<HeadlessRun>(std::move(options));
    // The lambda holds its own copy of the call, because the local list is gone when the
    // constructor returns and the calls come later, during the run.
    for (auto& [time, call] : calls) run_->at(time, [call](HeadlessRun&) { call(); });
}

// Does nothing when the run already stands at or past the frame. The frames on the way are steered
// like the measured ones, so the hero arrives as if played.
void Moment::playTo(std::uint64_t frame)
{
    while (run_->outcome().frames < frame) {
        prepare();
        step();
    }
}

void Moment::arrive()
{
    if (lap_ >= laps_) throw std::logic_error("no lap left to play");
    const auto lapFrames = std::uint64_t(leadFrames_ + lengthFrames_ + 1);
    if (lap_ > 0) {
        // Finishes the lap before, in case the caller stopped short of its length; after a full
        // lap this plays no frame.
        playTo(std::uint64_t(lap_ - 1) * lapFrames + std::uint64_t(leadFrames_ + lengthFrames_));
        // The same level again: the same draws of the generator, loaded at the end of a frame.
        engine().random().reseed(plan_.seed);
        // The load happens within the step below, which is the extra frame in lapFrames. The
        // generator has to be reseeded before it, or the level would be built from other draws
        // than in the first lap.
        engine().reloadScene();
        prepare();
        step();
    }
    playTo(std::uint64_t(lap_) * lapFrames + std::uint64_t(leadFrames_));
    ++lap_;
}

// steer sets the aim and the thumb acts on it in the same frame; the other way round the finger
// would lag one frame behind. Without a steer function the thumb is never aimed and just keeps the
// pointer up.
void Moment::prepare()
{
    if (plan_.steer) plan_.steer(*this);
    thumb_.move(*run_);
}

std::unique_ptr<Moment> play(Plan plan, int laps)
{
    return std::make_unique<Moment>(std::move(plan), laps);
}

int countObjects(const Engine& engine)
{
    int count = 0;
    visitRoots(engine.roots(), Walk::Everything, [&](const SceneObject&) { ++count; });
    return count;
}

Plan runnerFullSquad()
{
    // Recruited by z 23; the shooter fires from z 40 and the mob runs from z 44: 5.5 s after Start.
    Plan plan = startedLevel(composeScene("full_squad"), kStartTap + 5.5, 3.0);
    plan.look = [](Moment& m, HeldRanges& seen) {
        Engine& engine = m.engine();
        seen.note("guards", required(engine, "Hero/Squad").component<BotScript>().posBot);
        // A sphere counts as a shot while its Patron has a speed above 0; spheres at the root that
        // stand still are passed over.
        int flying = 0;
        for (const auto& root : engine.roots())
            if (root->name() == "Sphere(Clone)" && root->component<Patron>().speed > 0.0f) ++flying;
        seen.note("shots_flying", flying);
        seen.note("mob_running", required(engine, "Layouts/Layout1/Mob1/Mob").component<KuchaZluk>().beg ? 1 : 0);
    };
    return plan;
}

Plan runnerPlay()
{
    Plan plan = startedLevel(gameScene("runner"), kStartTap, 10.0);
    plan.look = [](Moment& m, HeldRanges& seen) {
        seen.note("guards", required(m.engine(), "Hero/Squad").component<BotScript>().posBot);
    };
    return plan;
}

Plan domeFullest()
{
    Plan plan = startedLevel(gameScene("dome"), kStartTap, 3.0);
    plan.seed = kFullestDomeSeed;
    plan.hero = "Runner";
    plan.look = [](Moment& m, HeldRanges& seen) {
        seen.note("props", propsAtRoot(m.engine()));
        noteDome(m, seen);
    };
    return plan;
}

Plan domePlay()
{
    Plan plan = startedLevel(gameScene("dome"), kStartTap, 30.0);
    plan.seed = kFullestDomeSeed;
    plan.hero = "Runner";
    plan.steer = aimAtNextProp;
    plan.look = [](Moment& m, HeldRanges& seen) {
        noteDome(m, seen);
        notePieces(m, seen);
    };
    return plan;
}

Plan towersFalling()
{
    Plan plan = startedLevel(composeScene("tower_yard"), kStartTap, 4.0);
    plan.hero = "Runner";
    plan.look = notePieces;
    return plan;
}

Plan towersFallingSteps()
{
    // Built from towersFalling so that both measure the same scene. At 50 frames a second the lead
    // is 25 frames and the moment 400. Thumb assumes 60 frames a second, which does not matter
    // here because nothing steers.
    Plan plan = towersFalling();
    plan.fps = 50;
    plan.length = 8.0;
    return plan;
}

bool piecesMoving(const Engine& engine)
{
    bool moving = false;
    forEachComponent<Tower>(engine, [&](const Tower& tower) {
        for (const Ref<RigidBody>& body : tower.rg)
            if (const RigidBody* piece = body.get(); piece != nullptr && piece->velocity() != Vec3(0.0f)) moving = true;
    });
    return moving;
}

Plan coinShower()
{
    // Not made by startedLevel, which would schedule a tap on Start.
    Plan plan;
    plan.scene = gameScene("results");
    // No object is steered: without a steer function the thumb returns before it looks the hero
    // up.
    plan.hero = "";
    // The reward counts up to 200 by 4.0 s, when the finger presses Continue; the last coin is
    // home and the level loads again before 6.5 s.
    plan.calls.emplace_back(0.2, [] { EASY::Complete(1.0f, 100, 2.0f); });
    plan.taps.emplace_back(4.0, "Continue(Clone)");
    // The same time as the tap on Continue, so the 240 frames of counting stay outside the moment
    // and its 150 frames begin with the press.
    plan.lead = 4.0;
    plan.length = 2.5;
    plan.look = [](Moment& m, HeldRanges& seen) {
        seen.note("routines_pending", double(m.engine().scheduler().pending()));
        // The coins fly as children of the finish menu, the coin pile's parent.
        int coins = 0;
        if (const SceneObject* menu = m.engine().findNamed("FinishMenu"))
            for (const auto& child : menu->children()) coins += child->name() == "Coin(Clone)" ? 1 : 0;
        seen.note("coins", coins);
        seen.note("scene_loads", double(m.engine().sceneLoads()));
    };
    return plan;
}

}  // namespace escort::bench

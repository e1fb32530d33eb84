#include "engine/app/Pilot.h"

#include <cmath>
#include <map>
#include <optional>

#include "engine/app/HeadlessRun.h"
#include "engine/input/TapCollider.h"
#include "engine/input/TapTargets.h"
#include "engine/ui/Canvas.h"

namespace escort {

namespace {

std::map<std::string, PilotMaker, std::less<>>& pilots()
{
    static std::map<std::string, PilotMaker, std::less<>> registry;
    return registry;
}

// The tap box on a canvas that was made last: on a result screen, the button just shown.
// The sound and vibration switches do not lead anywhere and are left alone.
const SceneObject* newestCanvasButton(const SceneObject& object, const SceneObject* best, std::uint64_t& bestOrder)
{
    if (!object.activeSelf()) return best;
    if (const auto* tap = object.findComponent<TapCollider>(); tap != nullptr && tap->enabled &&
        canvasOf(object) != nullptr && object.tag() != "free_tag_1" && object.tag() != "free_tag_2" &&
        (best == nullptr || tap->order() > bestOrder)) {
        best = &object;
        bestOrder = tap->order();
    }
    for (const auto& child : object.children()) best = newestCanvasButton(*child, best, bestOrder);
    return best;
}

class ScriptedPilot final : public Pilot {
public:
    std::string name() const override { return "scripted"; }

    void beforeFrame(HeadlessRun& run) override
    {
        const double t = run.time();
        const RunOutcome& summary = run.outcome();
        if (summary.sceneLoads.size() != loads_) {
            // A new level: start over.
            loads_ = summary.sceneLoads.size();
            levelStart_ = t;
            started_ = false;
            resultAt_.reset();
            resultsSeen_ = summary.results.size();
            pressedOn_ = false;
            if (held_) let(run, t);
        }
        Engine& engine = run.engine();
        const Vec2 screen = engine.screenSize();

        if (summary.results.size() > resultsSeen_) {
            if (!resultAt_) resultAt_ = t;
            if (held_) let(run, t);
            // Give the result screen time to unfold, then take what it offers.
            if (!pressedOn_ && t - *resultAt_ >= 4.0) pressOn(run, t);
            return;
        }
        if (!started_ && t - levelStart_ >= 0.6) {
            for (const char* control : {"Start", "Play"}) {
                if (!tapPointOf(engine, control)) continue;
                InputEvent tap;
                tap.time = t;
                tap.kind = InputEvent::Kind::Tap;
                tap.target = control;
                run.addInput(tap);
                started_ = true;
                startedAt_ = t;
                return;
            }
            // A level with no start control starts by itself.
            if (t - levelStart_ >= 1.5) {
                started_ = true;
                startedAt_ = t;
            }
        }
        if (!started_ || t - startedAt_ < 0.4) return;
        // Weave gently from side to side, finger held low on the screen.
        const double since = t - startedAt_;
        const Vec2 at{screen.x * float(0.5 + 0.2 * std::sin(6.2831853 * since / 3.5)), screen.y * 0.78f};
        InputEvent e;
        e.time = t;
        e.kind = held_ ? InputEvent::Kind::Move : InputEvent::Kind::Press;
        e.position = at;
        run.addInput(e);
        held_ = true;
    }

private:
    void let(HeadlessRun& run, double t)
    {
        InputEvent e;
        e.time = t;
        e.kind = InputEvent::Kind::Release;
        run.addInput(e);
        held_ = false;
    }

    void pressOn(HeadlessRun& run, double t)
    {
        Engine& engine = run.engine();
        const SceneObject* best = nullptr;
        std::uint64_t order = 0;
        for (const auto roots : {engine.roots(), engine.keptAcrossLoads()})
            for (const auto& root : roots) best = newestCanvasButton(*root, best, order);
        if (best == nullptr) return;
        const auto& tap = best->component<TapCollider>();
        const Vec2 centre(canvasTransform(*best) * glm::vec4(tap.offset, 0.0f, 1.0f));
        InputEvent press;
        press.time = t;
        press.kind = InputEvent::Kind::Press;
        press.position = canvasToScreen(centre, engine.screenSize());
        run.addInput(press);
        InputEvent release = press;
        release.time = t + 0.05;
        release.kind = InputEvent::Kind::Release;
        run.addInput(release);
        pressedOn_ = true;
    }

    std::size_t loads_ = 0;
    double levelStart_ = 0.0;
    bool started_ = false;
    double startedAt_ = 0.0;
    bool held_ = false;
    std::optional<double> resultAt_;
    std::size_t resultsSeen_ = 0;
    bool pressedOn_ = false;
};

}  // namespace

bool registerPilot(const std::string& name, PilotMaker make)
{
    pilots()[name] = std::move(make);
    return true;
}

std::unique_ptr<Pilot> makePilot(std::string_view scene, const std::string& name)
{
    const auto found = pilots().find(name);
    if (found != pilots().end())
        if (std::unique_ptr<Pilot> pilot = found->second(scene)) return pilot;
    return makeScriptedPilot();
}

std::unique_ptr<Pilot> makeScriptedPilot()
{
    return std::make_unique<ScriptedPilot>();
}

}  // namespace escort

// A whole dome level on the real scene: a finger steers the dome onto the pickup lines, reaches
// the ladder, climbs it and completes; the result screen's continue button takes the reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iomanip>
#include <sstream>
#include <string>

#include "dome/Field.h"
#include "engine/app/HeadlessRun.h"
#include "engine/input/TapTargets.h"
#include "engine/view/Renderers.h"
#include "results/RESTART.h"
#include "support/RunEscort.h"

namespace escort::test {
namespace {

constexpr int kFps = 50;  // one physics tick a frame
constexpr std::uint64_t kSeed = 4;
constexpr double kStartTap = 0.5;

// A player who goes for the nearest line of dome pickups ahead. It moves the finger itself and
// writes each move down as an input script, so that the same run can be played again.
class Steering {
public:
    void operator()(HeadlessRun& run)
    {
        Engine& engine = run.engine();
        const double t = run.time();
        if (t < kStartTap + 3.0 / kFps || done_) return;
        Pointer& pointer = engine.pointer();
        if (const SceneObject* button = continueButton(engine); button && tapPointOf(engine, button->name())) {
            if (pointer.held) {
                pointer.held = false;
                line(t, R"("release": true)");
            }
            button_ = button->name();
            tapAt_ = t + 0.5;
            done_ = true;
            return;
        }
        const SceneObject* runner = engine.findNamed("Runner");
        if (runner == nullptr) return;
        const Vec3 at = runner->position();
        // The side speed is the finger's travel per tick times the gain (0.6): so many pixels
        // move the dome toward the lane at most 8 units a second.
        const float step = std::clamp(lane(engine, at) - at.x, -0.16f, 0.16f);
        const int pixels = static_cast<int>(std::lround(step / (0.6f / kFps)));
        if (!pointer.held || finger_ + pixels < 60 || finger_ + pixels > 1020) {
            if (pointer.held) {  // out of room: lift the finger and put it down again mid-screen
                pointer.held = false;
                line(t, R"("release": true)");
                return;
            }
            finger_ = 540;
            press(pointer, t, R"("press")");
            return;
        }
        if (pixels == 0) return;
        finger_ += pixels;
        press(pointer, t, R"("move")");
    }

    std::string script() const
    {
        std::ostringstream out;
        out << R"({"t": )" << kStartTap << R"(, "tap": "Start"})" << "\n" << moves_;
        if (done_) out << std::setprecision(10) << R"({"t": )" << tapAt_ << R"(, "tap": ")" << button_ << R"("})" << "\n";
        return out.str();
    }
    bool reachedTheButton() const { return done_; }

private:
    void press(Pointer& pointer, double t, const char* action)
    {
        pointer.held = true;
        pointer.position = Vec2(float(finger_), 1500.0f);
        line(t, std::string(action) + ": [" + std::to_string(finger_) + ", 1500]");
    }
    void line(double t, const std::string& action)
    {
        std::ostringstream out;
        out << std::setprecision(10) << R"({"t": )" << t << ", " << action << "}\n";
        moves_ += out.str();
    }
    static const SceneObject* findButton(const SceneObject& object)
    {
        if (const RESTART* r = object.findComponent<RESTART>(); r && r->give_money && object.isActive()) return &object;
        for (const auto& child : object.children())
            if (const SceneObject* found = findButton(*child)) return found;
        return nullptr;
    }
    static const SceneObject* continueButton(Engine& engine)
    {
        for (const auto& root : engine.roots())
            if (const SceneObject* found = findButton(*root)) return found;
        return nullptr;
    }
    // The lane of the nearest dome pickup still standing ahead; the middle of the road once
    // none is left.
    static float lane(Engine& engine, Vec3 at)
    {
        float nearest = 40.0f, x = 0.0f;
        for (const auto& root : engine.roots()) {
            if (root->name() != "FieldPatron(Clone)" || !root->component<MeshRenderer>().enabled) continue;
            const float ahead = root->position().z - at.z;
            if (ahead > -1.0f && ahead < nearest) {
                nearest = ahead;
                x = root->position().x;
            }
        }
        return x;
    }

    int finger_ = 540;
    bool done_ = false;
    std::string button_;
    double tapAt_ = 0.0;
    std::string moves_;
};

std::vector<std::string> traceLines(const std::string& text, const std::string& event)
{
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
        if (l.find(R"("event":")" + event + R"(")") != std::string::npos) found.push_back(l);
    return found;
}

// The value of the last write of `key` in the trace; -1 if none.
int lastWrite(const std::string& trace, const std::string& key)
{
    int value = -1;
    for (const std::string& l : traceLines(trace, "store")) {
        const std::string tag = R"("key":")" + key + R"(","value":)";
        if (const auto at = l.find(tag); at != std::string::npos) value = std::stoi(l.substr(at + tag.size()));
    }
    return value;
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::filesystem::path kScript = std::filesystem::path(__FILE__).parent_path() / "data" / "dome_climb.jsonl";

TEST(DomeScenario, ASteeredRunTakesPickupsClimbsTheLadderCompletesAndTakesTheReward)
{
    // The player steers once; what the finger did is the script of the level played from the
    // command line, which is what this test then runs.
    Steering steering;
    int coins = 0, pickups = 0;
    float sizeAtLadder = 0.0f;
    {
        RunOptions options;
        options.scene = "dome";
        options.fps = kFps;
        options.seed = kSeed;
        std::istringstream start(R"({"t": 0.5, "tap": "Start"})");
        options.input = parseInputScript(start, "start");
        HeadlessRun run(options);
        run.setBeforeFrame(std::ref(steering));
        for (int frame = 0; frame < kFps * 60 && !steering.reachedTheButton(); ++frame) {
            run.step();
            if (const SceneObject* dome = run.engine().findNamed("Field")) {
                const Field& field = dome->component<Field>();
                coins = field.money;
                if (field.x1 == 1) {
                    sizeAtLadder = field.scale;
                    pickups = 0;
                    for (const auto& root : run.engine().roots())
                        if (root->name() == "FieldPatron(Clone)" && !root->component<MeshRenderer>().enabled) ++pickups;
                }
            }
        }
    }
    ASSERT_TRUE(steering.reachedTheButton()) << "no continue button came up";
    EXPECT_GE(pickups, 6);
    EXPECT_GT(sizeAtLadder, 3.6f + 0.05f * 13.5f);  // room for the whole ladder
    EXPECT_GT(coins, 0);

    if (readFile(kScript) != steering.script()) {
        const auto fresh = freshFolder("dome-climb") / "dome_climb.jsonl";
        std::ofstream(fresh) << steering.script();
        FAIL() << "the steering no longer matches " << kScript << "; the new script is in " << fresh;
    }

    const auto data = freshFolder("dome-scenario");
    const auto played = runEscort("sim --scene dome --fps 50 --seed " + std::to_string(kSeed) + " --seconds 45 --input " +
                                  kScript.string() + " --data " + data.string() + " --trace -");
    ASSERT_EQ(played.exitCode, 0) << played.output.substr(0, 2000);
    const std::string& trace = played.output;

    const auto results = traceLines(trace, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0].find(R"("completed":true,"delay":1.0,"money":)" + std::to_string(coins) +
                              R"(,"multiplier":25.0)"),
              std::string::npos)
        << results[0];
    EXPECT_TRUE(traceLines(trace, "fault").empty()) << traceLines(trace, "fault").front();

    // The continue tap advances the level; the coin shower saves coins times the multiplier;
    // then the level loads again.
    EXPECT_EQ(lastWrite(trace, "level"), 2);
    EXPECT_EQ(lastWrite(trace, "money"), coins * 25);
    const auto loads = traceLines(trace, "scene");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_GT(trace.find(loads[1]), trace.rfind(R"("key":"money")"));
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace escort::test

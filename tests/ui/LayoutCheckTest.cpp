// The layout check: every scene's screens (start, settings open, play, victory, defeat) at
// the phone shapes people hold, read off the frame handed to the renderer. Every label's text
// on the screen and on its own panel, drawn at its size, and nothing over it or on it that
// should not be (ScreenLayout.h says exactly what is looked for). And the check itself fails
// where a player would see a fault: the dome's START label at eight times its size.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ScreenLayout.h"
#include "dome/Field.h"
#include "engine/app/AssetsFolder.h"
#include "engine/app/HeadlessRun.h"
#include "engine/render/SceneView.h"
#include "engine/render/UiAtlas.h"
#include "results/EASY.h"
#include "support/RunEscort.h"
#include "support/ScriptedTaps.h"

namespace escort::test {
namespace {

struct Shape {
    const char* name;
    glm::ivec2 pixels;
    float statusBar;  // canvas units along the top that a tall phone's status bar and camera cut-out take
};
void PrintTo(const Shape& s, std::ostream* os)
{
    *os << s.name;
}
// About 40 px of a 400 px wide phone at 9:19.5 and 9:21.
const Shape kShapes[] = {
    {"9:16", {450, 800}, 0.0f}, {"9:19.5", {400, 866}, 6.0f}, {"9:21", {360, 840}, 6.0f}, {"3:4", {600, 800}, 0.0f}};

// Ordinary values of a player some way into the game, so counts and numbers show their size.
const std::map<std::string, std::int32_t> kSave{
    {"levelScore", 12}, {"levelNumScore", 1}, {"level", 23}, {"money", 4321}, {"sound", 1}, {"vibro", 0}};

const render::GlyphSet& glyphs()
{
    static const render::UiAtlas atlas;
    return atlas.glyphs();
}

// Plays a scene on one screen shape and reads its screens at set moments.
class Screens {
public:
    Screens(const std::string& scene, glm::ivec2 pixels, std::vector<InputEvent> input) : pixels_(pixels)
    {
        RunOptions options;
        options.scene = scene;
        options.screen = Vec2(pixels);
        options.saved = kSave;
        options.input = std::move(input);
        run_ = std::make_unique<HeadlessRun>(options);
    }

    void at(double t, std::function<void()> action)
    {
        run_->at(t, [action = std::move(action)](HeadlessRun&) { action(); });
    }

    // The screen shown at `t` seconds, read as a player sees it.
    DrawnScreen readAt(double t)
    {
        while (run_->time() + 1e-9 < t) run_->step();
        render::ViewSettings settings;
        settings.framebufferSize = pixels_;
        view_.build(run_->engine(), settings, frame_);
        return readScreen(frame_, pixels_, glyphs());
    }

    HeadlessRun& run() { return *run_; }

private:
    glm::ivec2 pixels_;
    std::unique_ptr<HeadlessRun> run_;
    render::SceneView view_;
    render::DrawList frame_;
};

struct Scene {
    const char* name;
    bool hasStart;  // a level waiting for its START tap
    std::int32_t money;
    float multiplier;
};
void PrintTo(const Scene& s, std::ostream* os)
{
    *os << s.name;
}
const Scene kScenes[] = {{"runner", true, 18, 18.0f}, {"dome", true, 37, 25.0f}, {"results", false, 37, 3.0f}};

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

class LayoutCheck : public ::testing::TestWithParam<std::tuple<Scene, Shape>> {
protected:
    // The screen is the one named (it shows these words and pictures) and nothing on it is wrong.
    void expectRight(const std::string& screenName, const DrawnScreen& screen, const std::vector<std::string>& shows)
    {
        const std::string where =
            std::string(std::get<0>(GetParam()).name) + " at " + std::get<1>(GetParam()).name + ", " + screenName;
        const auto problems = layoutProblems(screen);
        EXPECT_TRUE(problems.empty()) << where << ":" << joined(problems);
        const float clear = screen.screen.max.y - std::get<1>(GetParam()).statusBar;
        for (const DrawnPicture& p : screen.pictures) {
            if (p.opacity < 0.05f || !p.rect.inside(screen.screen, 0.0f)) continue;
            EXPECT_LE(p.rect.max.y, clear) << where << ": a " << p.picture << " under the status bar";
        }
        for (const DrawnLabel& l : screen.labels) {
            if (l.opacity < 0.05f) continue;
            EXPECT_LE(l.ink.max.y, clear) << where << ": \"" << l.text << "\" under the status bar";
        }
        for (const std::string& thing : shows) {
            const bool shown = std::any_of(screen.labels.begin(), screen.labels.end(),
                                   [&](const DrawnLabel& l) { return l.text == thing; }) ||
                std::any_of(screen.pictures.begin(), screen.pictures.end(),
                    [&](const DrawnPicture& p) { return p.picture == thing && p.rect.area() > 1.0f; });
            EXPECT_TRUE(shown) << where << " shows no " << thing;
        }
    }
};

TEST_P(LayoutCheck, StartSettingsPlayAndVictoryAreRight)
{
    const auto& [scene, shape] = GetParam();
    // Settings opened and closed on the start screen, START, then a result with a multiplier.
    std::vector<InputEvent> input{tapOn(1.3, "SettingsButton"), tapOn(1.6, "SettingsButton")};
    if (scene.hasStart) input.push_back(tapOn(1.8, "Start"));
    Screens screens(scene.name, shape.pixels, input);
    // A dome kept big by its player, so that the level does not end before the result is called.
    if (SceneObject* dome = screens.run().engine().find("Runner/Field"))
        screens.at(2.0, [dome] { dome->component<Field>().scale = 8.0f; });
    screens.at(3.2, [&] { EASY::Complete(1.0f, scene.money, scene.multiplier); });
    // The hand hint moves and START pulses: a few moments of the start screen.
    const std::vector<std::string> start =
        scene.hasStart ? std::vector<std::string>{"START", "hand", "icon_gear"} : std::vector<std::string>{"icon_gear"};
    for (double t = 0.2; t < 1.25; t += 0.15) expectRight("start at " + std::to_string(t), screens.readAt(t), start);
    expectRight("settings open", screens.readAt(1.5), {"icon_sound_on", "icon_vibro_off", "SOUND", "VIBRATE", "cross"});
    expectRight("play", screens.readAt(3.0), {"4321"});
    // The result shows 1 s after the call; the badge has popped in by 1.1 s into it and goes at
    // 1.35 s, the reward has counted up and the continue button popped in by 1.8 s.
    const std::string badge = "x" + std::to_string(int(scene.multiplier)) + ".0";
    expectRight("victory, the badge up", screens.readAt(4.2 + 1.2), {"VICTORY", "LEVEL COMPLETE", badge});
    expectRight("victory", screens.readAt(4.2 + 2.2),
        {"VICTORY", "CONTINUE", std::to_string(int(float(scene.money) * scene.multiplier))});
    EXPECT_EQ(screens.run().engine().faultCount(), 0u);
}

TEST_P(LayoutCheck, DefeatIsRight)
{
    const auto& [scene, shape] = GetParam();
    std::vector<InputEvent> input;
    if (scene.hasStart) input.push_back(tapOn(0.5, "Start"));
    Screens screens(scene.name, shape.pixels, input);
    // The dome level is lost the way it is in play, by its dome wearing out (which calls
    // EASY::Fail itself and stops the run); the others through the facade.
    if (SceneObject* dome = screens.run().engine().find("Runner/Field"))
        screens.at(1.0, [dome] { dome->component<Field>().scale = 3.5f; });
    else
        screens.at(1.0, [] { EASY::Fail(0.1f); });
    expectRight("defeat", screens.readAt(2.5), {"DEFEAT", "LEVEL FAILED", "RETRY", "skull"});
    EXPECT_EQ(screens.run().engine().faultCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryScreenShape, LayoutCheck,
    ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::ValuesIn(kShapes)), [](const auto& info) {
        std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
        for (char& c : name)
            if (c == ':' || c == '.') c = '_';
        return name;
    });

// The dome scene as it was shipped: START eight times the size of the runner's. The layout
// check fails on it, and so does `escort check`.
TEST(LayoutCheckFails, OnTheDomeWithItsStartLabelEightTimesTooBig)
{
    std::ifstream in(gameAssetsFolder() / "scenes" / "dome.json");
    nlohmann::json dome = nlohmann::json::parse(in);
    bool changed = false;
    for (auto& root : dome["objects"]) {
        if (root.value("name", "") != "UI") continue;
        for (auto& group : root["children"]) {
            if (group.value("name", "") != "Play") continue;
            for (auto& item : group["children"]) {
                if (item.value("name", "") != "Start") continue;
                for (auto& label : item["children"])
                    for (auto& c : label["components"])
                        if (c["type"] == "TextLabel") {
                            c["fontSize"] = c.value("fontSize", 6.0) * 8;
                            changed = true;
                        }
            }
        }
    }
    ASSERT_TRUE(changed) << "no UI/Play/Start label in dome.json";
    const auto folder = freshFolder("layout-big-start");
    const auto copy = folder / "dome.json";
    std::ofstream(copy) << dome.dump(2);

    for (const Shape& shape : kShapes) {
        Screens screens(copy.string(), shape.pixels, {});
        const auto problems = layoutProblems(screens.readAt(0.5));
        const auto about = [&](const std::string& words) {
            return std::any_of(problems.begin(), problems.end(),
                [&](const std::string& p) { return p.find(words) != std::string::npos; });
        };
        EXPECT_TRUE(about("\"START\" does not fit its box")) << shape.name << joined(problems);
    }
    // And `escort check` refuses the file, naming the label.
    const CommandResult check = runEscort("check " + copy.string());
    EXPECT_NE(check.exitCode, 0);
    EXPECT_NE(check.output.find("dome.json: UI/Play/Start/Label: TextLabel.box: \"START\" is "), std::string::npos)
        << check.output;
    EXPECT_NE(check.output.find("at its font size 40; its box is 27 x 7"), std::string::npos) << check.output;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace escort::test

// Hits that read, on the real scenes: a recruit taken in shows a "+1" over him; a guard
// knocked off by a wall shows a "-1" and a burst, flashes and tips over where he stands, and
// kicks the camera's eye, about a rig that the follow camera moves exactly as it would without
// the kick; a tower's blast kicks the dome level's eye. Every sign is gone a second later.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/HeadlessRun.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputScript.h"
#include "squad/FigureCues.h"
#include "support/ScriptedTaps.h"

namespace escort::test {
namespace {

std::filesystem::path script(const std::string& name)
{
    return std::filesystem::path(__FILE__).parent_path() / "scripts" / name;
}

int countNamed(const Engine& engine, const std::string& name)
{
    int n = 0;
    visitWorld(engine, Walk::Active, [&](const SceneObject& o) { n += o.name() == name; });
    return n;
}

// Cycle 3 won by its script: a guard of the left outer file meets the first gate's wall 4.2 s in.
std::unique_ptr<HeadlessRun> cycle3()
{
    RunOptions options;
    options.scene = "runner";
    options.input = loadInputScript(script("win_cycle3.jsonl"));
    options.saved = {{"levelScore", 3}, {"levelNumScore", 3}};
    return std::make_unique<HeadlessRun>(options);
}

const SceneObject* firstLost(const Engine& engine)
{
    return findInWorld(engine, Walk::Active,
        [](const SceneObject& o) { return o.name() == "ohranik" && !o.component<Animator>().enabled; });
}

TEST(HitCues, ARecruitShowsPlusOneAndALostGuardMinusOneTipsOverAndKicksTheEyeOnly)
{
    auto run = cycle3();
    auto still = cycle3();  // the same run with no kick in it
    still->runFor(0.02);
    visitWorld(still->engine(), Walk::Everything, [](SceneObject& o) {
        if (auto* cues = o.findComponent<FigureCues>()) cues->kick = 0.0f;
    });
    run->runFor(0.02);

    const SceneObject& rig = *run->engine().find("Camera");
    const SceneObject& eye = *run->engine().find("Camera/Eye");
    const SceneObject& stillRig = *still->engine().find("Camera");
    int joinSigns = 0;
    const SceneObject* lost = nullptr;
    Vec3 lostAt{0.0f};
    double lostTime = 0.0;
    float shaken = 0.0f;
    while (run->time() < 6.0) {
        run->step();
        still->step();
        joinSigns = std::max(joinSigns, countNamed(run->engine(), "JoinSign(Clone)"));
        ASSERT_EQ(rig.position(), stillRig.position()) << "the rig moved by the kick at " << run->time();
        shaken = std::max(shaken, glm::length(eye.localPosition()));
        if (lost == nullptr && (lost = firstLost(run->engine())) != nullptr) {
            lostAt = lost->position();
            lostTime = run->time();
            EXPECT_EQ(countNamed(run->engine(), "LossSign(Clone)"), 1) << "a -1 over him as he goes";
        }
    }
    EXPECT_GE(joinSigns, 1) << "no +1 over a recruit";
    ASSERT_NE(lost, nullptr) << "no guard was lost at the first gate";
    EXPECT_NEAR(lostTime, 4.2, 0.1);
    EXPECT_EQ(lost->position(), lostAt) << "he stays where he was hit";
    const float upright = glm::degrees(std::acos(glm::dot(lost->rotation() * Vec3(0, 1, 0), Vec3(0, 1, 0))));
    EXPECT_NEAR(upright, 80.0f, 5.0f) << "tipped over";
    EXPECT_GT(shaken, 0.1f) << "the eye was kicked";
    EXPECT_EQ(eye.localPosition(), Vec3(0.0f)) << "and back at rest";
    EXPECT_EQ(countNamed(run->engine(), "LossSign(Clone)"), 0) << "the signs go";
    EXPECT_EQ(run->engine().faultCount(), 0u);
}

TEST(HitCues, ATowerBlastKicksTheDomeLevelsEye)
{
    RunOptions options;
    options.scene = "dome";
    options.seed = 5;  // a road whose towers meet the dome in its first seconds
    options.input = {tapOn(0.5, "Start")};
    HeadlessRun run(options);
    const SceneObject& eye = *run.engine().find("Camera/Eye");
    float shaken = 0.0f;
    while (run.time() < 8.0 && shaken < 0.2f) {
        run.step();
        shaken = std::max(shaken, glm::length(eye.localPosition()));
    }
    EXPECT_GT(shaken, 0.2f) << "no blast shook the eye";
    EXPECT_EQ(run.engine().faultCount(), 0u);
}

}  // namespace
}  // namespace escort::test

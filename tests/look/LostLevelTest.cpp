// The runner's hero hears "dead" before the start tap and keeps it while he runs: he falls on
// his back only once the level is lost, from the failure's call on, and stands again in the
// level loaded after it.
#include <gtest/gtest.h>

#include "engine/render/SceneView.h"
#include "results/EASY.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// How high the hero's highest piece stands after a second of drawing.
float heroTopAfterASecond(TestWorld& world, render::SceneView& view)
{
    render::ViewSettings settings;
    settings.frameSeconds = 1.0f / 30.0f;
    render::DrawList frame;
    for (int i = 0; i < 30; ++i) view.build(world.engine, settings, frame);
    const glm::vec3 hero = world.object("Hero").position();
    float top = -100.0f;
    for (const auto& m : frame.meshes)
        if (glm::length(glm::vec2(m.model[3].x - hero.x, m.model[3].z - hero.z)) < 1.5f)
            top = std::max(top, m.model[3].y - hero.y);
    return top;
}

TEST(LostLevel, TheHeroToldDeadFallsFromTheFailuresCallAndStandsAgainInTheNextLevel)
{
    TestWorld world;
    world.loadFile(gameAssets() / "scenes" / "runner.json");
    world.frames(2);
    render::SceneView view;
    EXPECT_GT(heroTopAfterASecond(world, view), 1.6f) << "ready for the start tap";

    EASY::Fail(1.0f);
    EXPECT_LT(heroTopAfterASecond(world, view), 0.8f) << "lying on the road before the defeat menu shows";

    world.engine.reloadScene();
    world.frames(2);
    EXPECT_GT(heroTopAfterASecond(world, view), 1.6f) << "the level loaded afresh is not lost";
}

}  // namespace
}  // namespace escort::test

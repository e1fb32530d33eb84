// Behind a dome result the hero rides on: nothing stops him, so the road and the fields must
// go on under the camera's gaze for as long as a player may look at the result screen, not end
// in an empty sky.
#include <gtest/gtest.h>

#include "engine/render/SceneView.h"
#include "run/MyHero.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Whether a box drawn in the world has its top face at about `height` over the point (x, z).
bool drawnGroundAt(const render::DrawList& frame, float x, float z, float height)
{
    for (const render::MeshInstance& m : frame.meshes) {
        if (m.kind != render::MeshKind::Box) continue;
        const glm::vec3 centre(m.model[3]);
        glm::vec3 half(0.0f);
        for (int axis = 0; axis < 3; ++axis) half += glm::abs(glm::vec3(m.model[axis])) * 0.5f;
        if (std::abs(x - centre.x) <= half.x && std::abs(z - centre.z) <= half.z &&
            std::abs(centre.y + half.y - height) < 0.15f)
            return true;
    }
    return false;
}

TEST(DomeBackdrop, TheRoadAndTheFieldsGoOnWhereverTheHeroRidesBehindTheResult)
{
    TestWorld world;
    world.loadFile(gameAssets() / "scenes" / "dome.json");
    world.frames(1);
    world.component<MyHero>("Runner").onClick();
    // A minute, ten minutes and half an hour of riding on at 10 a second, past the level's end.
    for (const float z : {600.0f, 6000.0f, 18000.0f}) {
        SceneObject& runner = world.object("Runner");
        runner.setPosition(Vec3(0.0f, runner.position().y, z));
        world.frames(2);
        render::SceneView view;
        render::DrawList frame;
        view.build(world.engine, render::ViewSettings{}, frame);
        const float ahead = world.object("Runner").position().z + 30.0f;
        EXPECT_TRUE(drawnGroundAt(frame, 0.0f, ahead, -21.83f)) << "the road at z " << ahead;
        EXPECT_TRUE(drawnGroundAt(frame, -40.0f, ahead, -21.93f)) << "the fields at z " << ahead;
        EXPECT_TRUE(drawnGroundAt(frame, 40.0f, ahead, -21.93f)) << "the fields at z " << ahead;
    }
}

}  // namespace
}  // namespace escort::test

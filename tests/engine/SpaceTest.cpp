// Transforms and spatial maths: Euler angles z then x then y, own-axis moves, parents.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace escort::test {
namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Space, EulerAnglesApplyZThenXThenY)
{
    // Z by 90 takes x to y; X by 90 then takes y to z; Y by 90 takes z to x.
    const Quat r = rotationFromEuler({90, 90, 90});
    expectNear(r * Vec3(1, 0, 0), Vec3(1, 0, 0));
    const Quat zOnly = rotationFromEuler({0, 0, 90});
    expectNear(zOnly * Vec3(1, 0, 0), Vec3(0, 1, 0));
    // Reading the angles back and writing them again does not drift.
    Vec3 angles{10, 20, 30};
    for (int i = 0; i < 100; ++i) angles = eulerFromRotation(rotationFromEuler(angles));
    expectNear(angles, {10, 20, 30}, 1e-2f);
}

TEST(Space, TranslateMovesInOwnAxesIgnoringScaleAndRotateTurnsAboutOwnAxes)
{
    SceneObject o;
    o.setLocalScale({3, 3, 3});
    o.setLocalEulerAngles({0, 90, 0});  // own forward is world +x
    o.translate({0, 0, 2});
    expectNear(o.position(), {2, 0, 0});
    o.rotate({0, 90, 0});
    expectNear(o.rotation() * Vec3(0, 0, 1), {0, 0, -1});
}

TEST(Space, WorldValuesGoThroughTheParents)
{
    SceneObject parent;
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    SceneObject& child = parent.addChild(std::make_unique<SceneObject>("child"));
    child.setLocalPosition({0, 0, 1});
    expectNear(child.position(), {12, 0, 0});
    child.setPosition({10, 4, 0});
    expectNear(child.localPosition(), {0, 2, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    child.setRotation(kNoRotation);
    expectNear(child.rotation() * Vec3(0, 0, 1), {0, 0, 1});
}

TEST(Space, MoveTowardsNeverOvershootsAndFacingTurnsForwardToTheDirection)
{
    expectNear(moveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3});
    EXPECT_EQ(moveTowards({0, 0, 9}, {0, 0, 10}, 3), Vec3(0, 0, 10));  // lands exactly
    expectNear(rotationFacing({1, 0, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    const Quat current = rotationFromEuler({0, 30, 0});
    EXPECT_EQ(rotationFacing({0, 0, 0}, current), current);  // no direction: keeps its facing
    const Color half = lerp(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 2.0f);
    EXPECT_EQ(half, (Color{1, 1, 1, 1}));  // the factor is clamped
}

}  // namespace
}  // namespace escort::test

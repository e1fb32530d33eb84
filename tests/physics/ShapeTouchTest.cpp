// The trigger world's own test of two boxes gives Bullet's answer: the pair touches exactly when
// Bullet's box-box detector, which the trigger world once asked, finds a contact.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/ShapeTouch.h"

namespace escort::physics {
namespace {

struct AnyContact final : btDiscreteCollisionDetectorInterface::Result {
    void setShapeIdentifiersA(int, int) override { }
    void setShapeIdentifiersB(int, int) override { }
    void addContactPoint(const btVector3&, const btVector3&, btScalar) override { found = true; }
    bool found = false;
};

bool bulletFindsContact(const btBoxShape& a, const btTransform& placeA, const btBoxShape& b, const btTransform& placeB)
{
    btBoxBoxDetector detector(&a, &b);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = placeA;
    input.m_transformB = placeB;
    AnyContact result;
    detector.getClosestPoints(input, result, nullptr);
    return result.found;
}

struct PlacedBox {
    std::unique_ptr<btBoxShape> shape;
    btCollisionObject object;
};

void place(PlacedBox& box, const btVector3& half, const btTransform& where)
{
    box.shape = std::make_unique<btBoxShape>(half);
    box.object.setCollisionShape(box.shape.get());
    box.object.setWorldTransform(where);
}

TEST(ShapeTouch, TwoBoxesTouchWhenBulletsBoxTestFindsAContact)
{
    std::mt19937 random(20261223);
    std::uniform_real_distribution<float> size(0.05f, 2.0f);
    std::uniform_real_distribution<float> offset(-2.5f, 2.5f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto turn = [&] {
        // Half of them upright, as most colliders of the game stand.
        if (random() % 2 == 0) return btQuaternion::getIdentity();
        return btQuaternion(
            btVector3(unit(random), unit(random), unit(random) + 1.5f).normalized(), 3.0f * unit(random));
    };
    int touching = 0;
    int apart = 0;
    for (int i = 0; i < 20000; ++i) {
        const btVector3 halfA(size(random), size(random), size(random));
        const btVector3 halfB(size(random), size(random), size(random));
        const btTransform placeA(turn(), btVector3(offset(random), offset(random), offset(random)));
        const btTransform placeB(turn(), btVector3(offset(random), offset(random), offset(random)));
        PlacedBox a, b;
        place(a, halfA, placeA);
        place(b, halfB, placeB);
        const bool touch = shapesTouch(a.object, b.object);
        ASSERT_EQ(touch, bulletFindsContact(*a.shape, placeA, *b.shape, placeB)) << "pair " << i;
        ASSERT_EQ(touch, shapesTouch(b.object, a.object)) << "pair " << i << " the other way round";
        (touch ? touching : apart) += 1;
    }
    EXPECT_GT(touching, 4000);
    EXPECT_GT(apart, 4000);
}

// Boxes placed on a grid stand exactly face to face, where rounding decides: a recruit and the
// squad's trigger of the runner, as they stood one step before and at the step Bullet's test first
// found them in contact. The first is no meeting yet, whatever the axes alone would say.
TEST(ShapeTouch, BoxesExactlyFaceToFaceMeetWhenBulletsTestSays)
{
    const btVector3 recruitHalf(0.4f, 0.9f, 0.4f);
    const btVector3 squadHalf(2.25f, 0.9f, 4.0f);
    const btTransform recruit(btQuaternion::getIdentity(), btVector3(0, 0.9f, 10));
    const struct {
        btVector3 squadAt;
        bool touching;
    } steps[] = {
        {{-0.3234016f, 0.9f, 5.5999999f}, false},
        {{-0.341359109f, 0.9f, 5.76000023f}, true},
    };
    for (const auto& step : steps) {
        PlacedBox a, b;
        place(a, recruitHalf, recruit);
        place(b, squadHalf, btTransform(btQuaternion::getIdentity(), step.squadAt));
        EXPECT_EQ(shapesTouch(a.object, b.object), step.touching) << step.squadAt.z();
        EXPECT_EQ(shapesTouch(a.object, b.object),
            bulletFindsContact(*a.shape, a.object.getWorldTransform(), *b.shape, b.object.getWorldTransform()));
    }
}

}  // namespace
}  // namespace escort::physics

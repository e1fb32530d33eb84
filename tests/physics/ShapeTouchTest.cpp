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
        // Pairs within rounding of meeting may fall either way; a hair each side decides the rest.
        PlacedBox a, b;
        place(a, halfA * 0.999f, placeA);
        place(b, halfB * 0.999f, placeB);
        const bool shrunk = shapesTouch(a.object, b.object);
        place(a, halfA * 1.001f, placeA);
        place(b, halfB * 1.001f, placeB);
        if (shrunk != shapesTouch(a.object, b.object)) continue;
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

}  // namespace
}  // namespace escort::physics

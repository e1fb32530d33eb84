// The trigger world tests again only the pairs of what moved, and keeps the others' answers: after
// every step, whatever moved, jumped, left or came back, its overlaps are exactly the pairs a
// search of every trigger against everything would find.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/OverlapWorld.h"
#include "engine/physics/bullet/ShapeTouch.h"

namespace escort::physics {
namespace {

struct Proxy {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    ProxyTag tag;
    bool in = true;
};

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Pairs sorted(std::span<const ProxyOverlap> overlaps)
{
    Pairs pairs;
    for (const ProxyOverlap& o : overlaps)
        pairs.emplace_back(std::min(o.firstSlot, o.secondSlot), std::max(o.firstSlot, o.secondSlot));
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Every pair in play with a trigger in it, not two parts of one body, tested afresh.
Pairs everyTouchingPair(const std::vector<std::unique_ptr<Proxy>>& proxies)
{
    Pairs pairs;
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        for (std::size_t j = i + 1; j < proxies.size(); ++j) {
            const Proxy& a = *proxies[i];
            const Proxy& b = *proxies[j];
            if (!a.in || !b.in || (!a.tag.trigger && !b.tag.trigger)) continue;
            if (a.tag.onBody && b.tag.onBody && a.tag.bodySlot == b.tag.bodySlot) continue;
            if (shapesTouch(a.object, b.object)) pairs.emplace_back(a.tag.colliderSlot, b.tag.colliderSlot);
        }
    }
    return pairs;
}

TEST(OverlapWorld, ItsOverlapsAreThoseAFullSearchFindsWhateverMovesLeavesOrComesBack)
{
    std::mt19937 random(20261225);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.1f, 0.8f);
    const auto somewhere = [&] { return btVector3(3.0f * unit(random), 3.0f * unit(random), 3.0f * unit(random)); };
    const auto turned = [&] {
        return btQuaternion(
            btVector3(unit(random), unit(random), unit(random) + 1.5f).normalized(), 3.0f * unit(random));
    };

    OverlapWorld world;
    std::vector<std::unique_ptr<Proxy>> proxies;
    for (std::uint32_t slot = 0; slot < 60; ++slot) {
        auto proxy = std::make_unique<Proxy>();
        switch (slot % 3) {
        case 0:
            proxy->shape = std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random)));
            break;
        case 1:
            proxy->shape = std::make_unique<btSphereShape>(size(random));
            break;
        default:
            proxy->shape = std::make_unique<btCapsuleShape>(size(random) * 0.5f, size(random));
            break;
        }
        proxy->object.setCollisionShape(proxy->shape.get());
        proxy->object.setWorldTransform(btTransform(turned(), somewhere()));
        // A third are triggers; some are parts of one of four bodies.
        proxy->tag = {slot, slot % 4, slot % 5 == 0, slot % 3 == 1 || slot % 7 == 0};
        tagProxy(proxy->object, proxy->tag);
        world.add(proxy->object);
        proxies.push_back(std::move(proxy));
    }

    int touchingSeen = 0;
    int changesSeen = 0;
    Pairs last;
    for (int step = 0; step < 400; ++step) {
        for (auto& proxy : proxies) {
            const unsigned roll = random() % 100;
            if (!proxy->in) {
                if (roll < 20) {
                    proxy->in = true;
                    world.add(proxy->object);
                }
                continue;
            }
            if (roll < 3) {  // out of play for a while
                proxy->in = false;
                world.remove(proxy->object);
            } else if (roll < 8) {  // a jump far across
                proxy->object.setWorldTransform(btTransform(turned(), somewhere()));
                world.moved(proxy->object);
            } else if (roll < 40) {  // a small move, often inside the bounds its leaf has
                btTransform place = proxy->object.getWorldTransform();
                place.setOrigin(place.getOrigin() + 0.02f * btVector3(unit(random), unit(random), unit(random)));
                place.setRotation(place.getRotation() * btQuaternion(btVector3(0, 0, 1), 0.05f * unit(random)));
                proxy->object.setWorldTransform(place);
                const btVector3 ahead = 0.04f * btVector3(unit(random), unit(random), unit(random));
                world.moved(proxy->object, ahead);
            }
        }
        const Pairs found = sorted(world.findOverlaps());
        const Pairs expected = everyTouchingPair(proxies);
        ASSERT_EQ(found, expected) << "step " << step;
        touchingSeen += static_cast<int>(found.size());
        if (found != last) ++changesSeen;
        last = found;
    }
    // The case has something to say: many pairs touch, and which do changes often.
    EXPECT_GT(touchingSeen, 400 * 10);
    EXPECT_GT(changesSeen, 200);
}

}  // namespace
}  // namespace escort::physics

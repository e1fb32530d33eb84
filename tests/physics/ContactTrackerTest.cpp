// The contact tracker keeps pairs from step to step by the step that last saw them: a pair begins
// when it is seen and was not in the step before, in the order of the colliders' creation, and
// forgetting a collider makes its pairs begin again. Checked against the plain reading of that
// rule over many steps of pairs coming and going, beyond the room first taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/bullet/ContactTracker.h"

namespace escort::physics {
namespace {

using Serials = std::pair<std::uint32_t, std::uint32_t>;

// The user id of a collider here is its serial plus 1000, so reports can be read back.
PairMember member(std::uint32_t serial)
{
    return {serial, serial + 1000};
}

std::vector<Serials> begunOf(const ContactTracker& tracker)
{
    std::vector<Serials> begun;
    for (const ContactBegin& c : tracker.begun()) begun.emplace_back(c.a - 1000, c.b - 1000);
    return begun;
}

std::vector<Serials> step(ContactTracker& tracker, const std::vector<Serials>& touching)
{
    for (const auto& [a, b] : touching) tracker.add(member(a), member(b));
    tracker.finishStep();
    return begunOf(tracker);
}

TEST(ContactTracker, APairBeginsOnceWhileItTouchesInTheOrderTheCollidersWereMade)
{
    ContactTracker tracker;
    EXPECT_EQ(step(tracker, {{7, 3}, {2, 9}, {2, 5}, {3, 7}}), (std::vector<Serials>{{2, 5}, {2, 9}, {3, 7}}));
    EXPECT_TRUE(step(tracker, {{5, 2}, {3, 7}, {2, 9}}).empty());
    EXPECT_TRUE(step(tracker, {{3, 7}}).empty());  // the others part
    EXPECT_EQ(step(tracker, {{3, 7}, {2, 9}}), (std::vector<Serials>{{2, 9}}));  // and meet again
    EXPECT_TRUE(step(tracker, {}).empty());
    EXPECT_EQ(step(tracker, {{3, 7}}), (std::vector<Serials>{{3, 7}}));
}

TEST(ContactTracker, AForgottenColliderMeetsWhatItStillTouchesAgain)
{
    ContactTracker tracker;
    step(tracker, {{1, 2}, {1, 3}, {2, 3}});
    tracker.forget(1);
    EXPECT_EQ(step(tracker, {{1, 2}, {1, 3}, {2, 3}}), (std::vector<Serials>{{1, 2}, {1, 3}}));
    EXPECT_TRUE(step(tracker, {{1, 2}, {1, 3}, {2, 3}}).empty());
}

TEST(ContactTracker, ManyPairsComingAndGoingBeginAsTheRuleSays)
{
    ContactTracker tracker;
    tracker.makeRoom(16);  // far fewer than will touch at once: it grows and clears out as it goes
    std::mt19937 random(7);
    std::set<Serials> before;
    for (int s = 0; s < 300; ++s) {
        // A crowd around a moving middle: most pairs stay from step to step, some come and go.
        std::set<Serials> now;
        const int middle = s / 3;
        for (int i = 0; i < 400; ++i) {
            const auto a = std::uint32_t(1 + middle + random() % 60);
            const auto b = std::uint32_t(1 + middle + random() % 60);
            if (a != b) now.insert({std::min(a, b), std::max(a, b)});
        }
        if (s % 50 == 49) {
            const auto gone = std::uint32_t(1 + middle + 30);
            tracker.forget(gone);
            std::erase_if(before, [&](const Serials& p) { return p.first == gone || p.second == gone; });
        }
        std::vector<Serials> touching(now.begin(), now.end());
        std::shuffle(touching.begin(), touching.end(), random);
        const std::size_t distinct = touching.size();
        for (std::size_t i = 0; i < distinct; i += 5) touching.push_back(touching[i]);  // some twice
        std::vector<Serials> expected;
        for (const Serials& p : now)
            if (!before.count(p)) expected.push_back(p);
        ASSERT_EQ(step(tracker, touching), expected) << "step " << s;
        before = now;
    }
}

}  // namespace
}  // namespace escort::physics

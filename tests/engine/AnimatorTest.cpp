// An animator counts every trigger it is told, however many different names it hears: the
// first few are kept in place, the rest beside them.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"

namespace escort::test {
namespace {

TEST(Animator, CountsEveryTriggerByNameBeyondTheFewKeptInPlace)
{
    Animator animator;
    const std::string names[] = {"egle", "dance", "dead", "bita", "wave", "jump", "spin", "a rather long trigger name"};
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < std::size(names); ++i)
            if (round <= int(i % 3)) animator.setTrigger(names[i]);
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(animator.triggerCount(names[i]), i % 3 + 1) << names[i];
    EXPECT_EQ(animator.triggerCount("never"), 0u);
    EXPECT_EQ(animator.triggerCount(""), 0u);
    // The last one told ("jump", in the third round) is the state it is in.
    EXPECT_EQ(animator.lastTrigger(), "jump");
    EXPECT_EQ(animator.state, "jump");
}

}  // namespace
}  // namespace escort::test

// An animator counts every trigger it is told, however many different names it hears: the
// first few are kept in place, the rest beside them. A switched-off animator hears a trigger
// but stays in its state until it is switched on and moved on.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"

namespace escort::test {
namespace {

TEST(Animator, CountsEveryTriggerByNameBeyondTheFewKeptInPlace)
{
    Animator animator;
    const std::string names[] = {"run", "wave", "fall", "swing", "nod", "jump", "spin", "a rather long trigger name"};
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < std::size(names); ++i)
            if (round <= int(i % 3)) animator.setTrigger(names[i]);
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(animator.triggers().count(names[i]), i % 3 + 1) << names[i];
    EXPECT_EQ(animator.triggers().count("never"), 0u);
    EXPECT_EQ(animator.triggers().count(""), 0u);
    // The last one told ("jump", in the third round) is the state it is in.
    EXPECT_EQ(animator.triggers().last(), "jump");
    EXPECT_EQ(animator.state, "jump");
}

TEST(Animator, ASwitchedOffAnimatorEntersTheStateItWasToldOnlyOnceSwitchedOnAndMovedOn)
{
    Animator animator;
    animator.advance(0.5f);
    animator.enabled = false;
    animator.setTrigger("run");
    animator.advance(0.25f);
    EXPECT_EQ(animator.state, "idle");
    EXPECT_FLOAT_EQ(animator.stateTime, 0.5f) << "frozen";
    EXPECT_EQ(animator.triggers().count("run"), 1u) << "heard all the same";

    animator.enabled = true;
    animator.advance(0.1f);
    EXPECT_EQ(animator.state, "run");
    EXPECT_FLOAT_EQ(animator.stateTime, 0.1f);
    EXPECT_EQ(animator.previousState(), "idle");
    EXPECT_FLOAT_EQ(animator.previousStateTime(), 0.5f);
    animator.setTrigger("run");
    EXPECT_FLOAT_EQ(animator.stateTime, 0.1f) << "the state it is in already goes on";
}

}  // namespace
}  // namespace escort::test

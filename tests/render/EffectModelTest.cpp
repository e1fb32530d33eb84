// The effects the game switches on: short, visible, over when they are over, the same from
// frame to frame, and as large as they are told.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/EffectModel.h"

namespace escort::render {
namespace {

// Treats buildEffect as a function of the look it is handed: particles() fills an EffectLook, and
// each test examines the instances that come back for their number, place, glow or sameness. Rules
// meant for all effects run in a loop over this list, so a kind left out of it escapes them
// without any test failing. Times are chosen relative to a duration, which is what separates
// playing, finished and repeating effects.
const EffectKind kAll[] = {EffectKind::Flash, EffectKind::Hit, EffectKind::Blast, EffectKind::Fireworks,
    EffectKind::Sparkle, EffectKind::Smoke};

std::vector<MeshInstance> particles(
    EffectKind kind, float age, float duration, float size = 1.0f, glm::mat4 where = glm::mat4(1.0f))
{
    // The seed is the same on each call, so two calls differ only in the arguments a test changes.
    EffectLook look;
    look.kind = kind;
    look.colour = {1.0f, 0.6f, 0.2f, 1.0f};
    look.size = size;
    look.age = age;
    look.duration = duration;
    look.seed = 7;
    std::vector<MeshInstance> out;
    buildEffect(look, where, out);
    return out;
}

float farthest(const std::vector<MeshInstance>& parts, glm::vec3 from)
{
    // Measures to the centres of the instances, not their edges. An empty list gives 0, so the
    // check for more than 0 below also fails when nothing is drawn.
    float d = 0.0f;
    for (const MeshInstance& p : parts) d = std::max(d, glm::length(glm::vec3(p.model[3]) - from));
    return d;
}

TEST(EffectModel, EachKindShowsWhilePlayingAndNothingOnceItsDurationIsOver)
{
    for (const EffectKind kind : kAll) {
        const float duration = effectCycleSeconds(kind);
        EXPECT_FALSE(particles(kind, duration * 0.3f, duration).empty()) << int(kind);
        // The end is exclusive: at an age equal to the duration the effect is already gone.
        EXPECT_TRUE(particles(kind, duration, duration).empty()) << int(kind);
        EXPECT_TRUE(particles(kind, duration * 5.0f, duration).empty()) << int(kind);
        // Switched on for good, it plays again and again.
        EXPECT_FALSE(particles(kind, duration * 7.3f, 0.0f).empty()) << int(kind);
    }
}

TEST(EffectModel, AnEffectIsTheSameEveryTimeItIsDrawnAtTheSameAge)
{
    for (const EffectKind kind : kAll) {
        const auto a = particles(kind, 0.2f, 1.0f);
        const auto b = particles(kind, 0.2f, 1.0f);
        // Stops here on a mismatch, because the loop indexes b by the size of a.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].model, b[i].model);
    }
}

TEST(EffectModel, ItPlaysWhereItsObjectIsAndReachesAsFarAsItsSize)
{
    const glm::vec3 at{4.0f, 1.0f, 30.0f};
    const glm::mat4 where = glm::translate(glm::mat4(1.0f), at);
    for (const EffectKind kind : kAll) {
        const float small = farthest(particles(kind, 0.5f, 1.0f, 1.0f, where), at);
        const float large = farthest(particles(kind, 0.5f, 1.0f, 3.0f, where), at);
        EXPECT_GT(small, 0.0f) << int(kind);
        EXPECT_LT(small, 4.5f) << int(kind);
        // The allowance grows with the effect: a reach of 2 at size 1 must become 5.9 to 6.1 at
        // size 3.
        EXPECT_NEAR(large, small * 3.0f, small * 0.05f) << int(kind);
    }
}

TEST(EffectModel, SparksAndFlashesShineByThemselvesSmokeIsLitLikeTheWorld)
{
    for (const MeshInstance& p : particles(EffectKind::Hit, 0.2f, 1.0f)) EXPECT_EQ(p.glow, 1.0f);
    for (const MeshInstance& p : particles(EffectKind::Smoke, 0.4f, 1.0f)) EXPECT_EQ(p.glow, 0.0f);
    EXPECT_EQ(effectKindNamed("fireworks"), EffectKind::Fireworks);
    EXPECT_EQ(effectKindNamed("confetti"), EffectKind::Hit);
}

}  // namespace
}  // namespace escort::render

// The mob's signs: the angry one pops up and shakes, the crying one pops up and drops tears.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ClipTable.h"

namespace escort::render {
namespace {

// Throws on a missing clip, so a renamed one fails with its name instead of a null pointer being
// followed.
const Clip& clipNamed(std::string_view name)
{
    const Clip* clip = ClipTable::instance().find(name);
    if (clip == nullptr) throw std::runtime_error("no clip " + std::string(name));
    return *clip;
}

// The length of the first column is the scale along x, which turning the sign does not change.
float sizeAt(std::string_view clip, float t)
{
    return glm::length(glm::vec3(clipNamed(clip).pose(t)[0]));
}

// Normalizing takes the scale out and leaves the angle; it needs a sign of some size, so it cannot
// be asked at the very start of the pop.
float tiltAt(std::string_view clip, float t)
{
    const glm::vec3 x = glm::normalize(glm::vec3(clipNamed(clip).pose(t)[0]));
    return glm::degrees(std::atan2(x.y, x.x));
}

TEST(SignClips, BothSignsPopUpFromNothingPastTheirSizeAndSettle)
{
    for (const char* clip : {"zlo", "plach"}) {
        EXPECT_LT(sizeAt(clip, 0.0f), 0.01f) << clip;
        EXPECT_GT(sizeAt(clip, 0.17f), 1.02f) << clip << ": the overshoot";
        EXPECT_NEAR(sizeAt(clip, 0.25f), 1.0f, 0.1f) << clip;
    }
}

TEST(SignClips, TheAngrySignShakesHarderThanTheCryingOneSways)
{
    float angry = 0.0f, sad = 0.0f;
    // Starts at 0.3 s, once the sign has popped up, and covers about a second, keeping the widest
    // tilt of each.
    for (int i = 0; i < 60; ++i) {
        const float t = 0.3f + float(i) / 60.0f;
        angry = std::max(angry, std::abs(tiltAt("zlo", t)));
        sad = std::max(sad, std::abs(tiltAt("plach", t)));
    }
    EXPECT_GT(angry, 7.0f);
    EXPECT_GT(sad, 4.0f);
    EXPECT_GT(angry, sad);
}

TEST(SignClips, TearsFallFromTheCryingSignAndSteamRisesFromTheAngryOne)
{
    // Gives the centre heights of the extra pieces a clip adds at a moment, in the order it adds
    // them.
    const auto heights = [](std::string_view clip, float t) {
        std::vector<MeshInstance> out;
        clipNamed(clip).extras(t, glm::mat4(1.0f), out);
        std::vector<float> ys;
        for (const auto& m : out) ys.push_back(m.model[3].y);
        return ys;
    };
    EXPECT_TRUE(heights("plach", 0.1f).empty()) << "not while it pops up";
    const auto early = heights("plach", 0.4f), later = heights("plach", 0.55f);
    // The counts are asserted first because the first heights are indexed below, and the same
    // piece must be compared at both moments.
    ASSERT_EQ(early.size(), 2u);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_LT(later[0], early[0]);
    const auto steam = heights("zlo", 0.4f), higher = heights("zlo", 0.5f);
    ASSERT_EQ(steam.size(), 2u);
    EXPECT_GT(higher[0], steam[0]);
}

}  // namespace
}  // namespace escort::render

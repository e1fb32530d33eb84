// The scene walk's dispatch on a component's own type, remembered after the first look: each
// drawn type is known, every other type (a base, a collider, a game behaviour) is not, and
// a program with more types than the table has slots still tells them apart.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/DrawnKind.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "engine/view/Effect.h"
#include "engine/view/Renderers.h"

namespace escort::render {
namespace {

template <int N> struct Numbered final : Component {
};

template <int... N> std::vector<std::unique_ptr<Component>> manyTypes(std::integer_sequence<int, N...>)
{
    std::vector<std::unique_ptr<Component>> all;
    (all.push_back(std::make_unique<Numbered<N>>()), ...);
    return all;
}

std::vector<std::pair<std::unique_ptr<Component>, DrawnKind>> everyKind()
{
    std::vector<std::pair<std::unique_ptr<Component>, DrawnKind>> cases;
    cases.emplace_back(std::make_unique<escort::Canvas>(), DrawnKind::Canvas);
    cases.emplace_back(std::make_unique<AnimationPlayer>(), DrawnKind::AnimationPlayer);
    cases.emplace_back(std::make_unique<Animator>(), DrawnKind::Animator);
    cases.emplace_back(std::make_unique<escort::Light>(), DrawnKind::Light);
    cases.emplace_back(std::make_unique<escort::MeshRenderer>(), DrawnKind::MeshRenderer);
    cases.emplace_back(std::make_unique<escort::SkinnedMeshRenderer>(), DrawnKind::SkinnedMeshRenderer);
    cases.emplace_back(std::make_unique<escort::Effect>(), DrawnKind::Effect);
    cases.emplace_back(std::make_unique<escort::Sprite>(), DrawnKind::Sprite);
    cases.emplace_back(std::make_unique<escort::FillImage>(), DrawnKind::FillImage);
    cases.emplace_back(std::make_unique<escort::TextLabel>(), DrawnKind::TextLabel);
    cases.emplace_back(std::make_unique<escort::Renderer>(), DrawnKind::Other);  // the base of both renderers
    cases.emplace_back(std::make_unique<BoxCollider>(), DrawnKind::Other);
    cases.emplace_back(std::make_unique<Numbered<-1>>(), DrawnKind::Other);
    return cases;
}

TEST(DrawnKinds, EachDrawnTypeIsKnownByItselfAndEveryOtherTypeIsNot)
{
    DrawnKinds kinds;
    const auto cases = everyKind();
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(kinds.of(*cases[i].first), cases[i].second) << "case " << i << ", round " << round;
}

TEST(DrawnKinds, MoreTypesThanTheTableHoldsAreStillToldApart)
{
    DrawnKinds kinds;
    for (const auto& other : manyTypes(std::make_integer_sequence<int, 300>{}))
        EXPECT_EQ(kinds.of(*other), DrawnKind::Other);
    for (const auto& [component, kind] : everyKind()) EXPECT_EQ(kinds.of(*component), kind);
}

}  // namespace
}  // namespace escort::render

// The hats of the shop: each a kind of figure of its own, the hero or a guard with the same
// body and poses, a few pieces more or fewer whatever the pose, the hat standing on the head.
#include <gtest/gtest.h>

#include "FigureShapes.h"
#include "engine/render/FigurePose.h"
#include "look/People.h"

namespace escort::test {
namespace {

render::FigurePose posed(std::string_view state, std::string_view figure)
{
    render::PoseInput in;
    in.kind = render::FigureLooks::instance().named(figure).kind;
    in.state = state;
    in.stateTime = 0.37f;
    return render::figurePose(in);
}

TEST(Hats, EachHatIsTheHeroOrAGuardWithItsOwnHeadAndTheHatOnTop)
{
    struct Hatted {
        const char* figure;
        const char* without;
        look::Person person;
        float higher;  // how much higher than the plain head it reaches at least: a cap sits lower
                       // than the crown it replaces
    };
    for (const Hatted h : {Hatted{"hero_cap", "hero", look::Person::Hero, -0.1f},
             Hatted{"hero_tophat", "hero", look::Person::Hero, 0.15f},
             Hatted{"guard_beret", "guard", look::Person::Guard, 0.1f},
             Hatted{"guard_helmet", "guard", look::Person::Guard, 0.05f}}) {
        SCOPED_TRACE(h.figure);
        const render::FigureLook& look = render::FigureLooks::instance().named(h.figure);
        EXPECT_EQ(look.name, h.figure) << "registered, not the fallback";
        EXPECT_EQ(look.kind, int(h.person)) << "posed as the person it is";

        const auto hatted = built(h.figure, posed("idle", h.figure));
        const auto plain = built(h.without, posed("idle", h.without));
        EXPECT_NE(hatted.size(), 0u);
        EXPECT_LE(hatted.size(), std::size_t(look::mostFigurePieces));
        for (const char* state : {"egle", "dance", "dead"})
            EXPECT_EQ(built(h.figure, posed(state, h.figure)).size(), hatted.size()) << state;
        EXPECT_GE(extentOf(hatted).highest, extentOf(plain).highest + h.higher);
        EXPECT_NEAR(extentOf(hatted).lowest, extentOf(plain).lowest, 1e-4f) << "the same feet";
    }
}

}  // namespace
}  // namespace escort::test

// The engine's figure: parts posed from the pose and placed by the figure's object, a loose
// ragdoll part drawn where physics put it, one footprint, and poses chosen by animator state
// from what the game registered. The looks and poses here are the test's own.
#include <gtest/gtest.h>

#include "engine/render/FigureModel.h"
#include "engine/render/PoseTable.h"

namespace escort::render {
namespace {

// One small box on each part, at the part's centre.
void mannequin(FigureBuilder& b, int, glm::vec4 colour)
{
    // This adds one piece per part in the order of the enum, so the piece at index i belongs to
    // FigurePart(i). The tests below pick pieces out by that index; a second piece on a part or
    // another order here would break them.
    for (std::size_t i = 0; i < figurePartCount; ++i) {
        b.at(FigurePart(i));
        b.piece(MeshKind::Box, glm::vec3(0.0f), glm::vec3(0.1f), colour);
    }
}

FigureLook mannequinLook()
{
    FigureLook look;
    look.name = "test mannequin";
    look.dress = &mannequin;
    return look;
}

std::vector<MeshInstance> built(const FigurePose& pose, const glm::mat4& world = glm::mat4(1.0f),
    const RagdollPlacement* ragdoll = nullptr, std::vector<MeshInstance>* shadows = nullptr, float opacity = 1.0f)
{
    std::vector<MeshInstance> pieces;
    // The opacity travels as the fourth component of the colour. Pieces come back as the return
    // value, while a footprint goes only into the caller's shadows list, when one is given.
    buildFigure(mannequinLook(), {1, 1, 1, opacity}, pose, world, pieces, shadows, ragdoll);
    return pieces;
}

glm::vec3 at(const MeshInstance& piece)
{
    // The fourth column of the model matrix is its translation. It is the part's centre only
    // because the mannequin puts its boxes there with no offset.
    return glm::vec3(piece.model[3]);
}

TEST(FigureModel, PartsStandOnTheFigureObjectAndFollowThePose)
{
    const std::vector<MeshInstance> upright = built({});
    ASSERT_EQ(upright.size(), figurePartCount);
    const float head = at(upright[std::size_t(FigurePart::Head)]).y;
    EXPECT_GT(head, at(upright[std::size_t(FigurePart::Body)]).y);
    EXPECT_GT(at(upright[std::size_t(FigurePart::Body)]).y, at(upright[std::size_t(FigurePart::LegLeft)]).y);
    EXPECT_LT(at(upright[std::size_t(FigurePart::ArmLeft)]).x, 0.0f);
    EXPECT_GT(at(upright[std::size_t(FigurePart::ArmRight)]).x, 0.0f);

    // Scale applies before the move, so a part centred at (0, 1, 0) must end up at (5, 3, 20).
    const glm::mat4 world = glm::scale(glm::translate(glm::mat4(1.0f), {5.0f, 1.0f, 20.0f}), glm::vec3(2.0f));
    const std::vector<MeshInstance> placed = built({}, world);
    for (std::size_t i = 0; i < figurePartCount; ++i)
        EXPECT_NEAR(glm::length(at(placed[i]) - glm::vec3(world * glm::vec4(at(upright[i]), 1.0f))), 0.0f, 1e-5f) << i;

    FigurePose lying;
    lying.fall = 1.0f;
    EXPECT_LT(at(built(lying)[std::size_t(FigurePart::Head)]).y, 0.5f) << "a fallen figure lies on its back";
    FigurePose swinging;
    // A right angle points the arm along +z, so its centre must leave the body's plane.
    swinging.armSwingRight = 90.0f;
    EXPECT_GT(at(built(swinging)[std::size_t(FigurePart::ArmRight)]).z, 0.2f) << "an arm swung forward";
}

TEST(FigureModel, ALooseRagdollPartIsDrawnWhereItsBodyIsAndTheRestAsPosed)
{
    const glm::mat4 head = glm::translate(glm::mat4(1.0f), {3.0f, 0.2f, -1.0f});
    RagdollPlacement ragdoll;
    // The placement holds a pointer to the matrix, so the matrix must outlive the build. Parts
    // given no matrix keep their pose.
    ragdoll.parts[std::size_t(FigurePart::Head)] = &head;
    const std::vector<MeshInstance> loose = built({}, glm::mat4(1.0f), &ragdoll);
    const std::vector<MeshInstance> posed = built({});
    ASSERT_EQ(loose.size(), posed.size());
    for (std::size_t i = 0; i < loose.size(); ++i) {
        if (FigurePart(i) == FigurePart::Head) {
            EXPECT_NEAR(glm::length(at(loose[i]) - glm::vec3(3.0f, 0.2f, -1.0f)), 0.0f, 1e-5f);
        } else {
            // The comparison is exact, with no tolerance: a loose head must not disturb the other
            // parts' matrices at all.
            EXPECT_EQ(loose[i].model, posed[i].model) << i;
        }
    }
}

TEST(FigureModel, OneSoftFootprintForTheWholeFigureAndNoneWhenItIsSeeThroughOrLoose)
{
    std::vector<MeshInstance> shadows;
    const std::vector<MeshInstance> pieces = built({}, glm::mat4(1.0f), nullptr, &shadows);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_TRUE(shadows[0].castsShadow);
    for (const MeshInstance& p : pieces) EXPECT_FALSE(p.castsShadow);

    // Emptied first, so that the footprint of the build above cannot be taken for one from this
    // call.
    shadows.clear();
    EXPECT_TRUE(built({}, glm::mat4(1.0f), nullptr, &shadows, 0.0f).empty());
    EXPECT_TRUE(shadows.empty());

    const glm::mat4 thrown = glm::translate(glm::mat4(1.0f), {0.0f, 0.1f, 2.0f});
    RagdollPlacement ragdoll;
    // One loose part is enough to drop the footprint, even with the others still posed.
    ragdoll.parts[std::size_t(FigurePart::LegLeft)] = &thrown;
    built({}, glm::mat4(1.0f), &ragdoll, &shadows);
    EXPECT_TRUE(shadows.empty()) << "a ragdoll's parts lie apart: no one footprint";
}

TEST(FigureModel, TheKindsTheGameDoesNotNameFallBackAndALookWithoutDressDrawsNothing)
{
    FigureLooks looks;
    EXPECT_EQ(looks.named("anyone").dress, nullptr) << "nothing registered: nobody to draw";
    // The second argument makes this the look that unknown names get, as "Other" does below.
    looks.add(mannequinLook(), true);
    FigureLook other = mannequinLook();
    other.name = "other";
    other.kind = 7;
    looks.add(other);
    EXPECT_EQ(looks.named("other").kind, 7);
    EXPECT_EQ(looks.named("Other").name, "test mannequin") << "names are exact; the rest fall back";
    // The name stays the same, so adding it again must replace the entry: two looks remain, not
    // three.
    other.kind = 8;
    looks.add(other);
    EXPECT_EQ(looks.named("other").kind, 8) << "a second registration takes the first one's place";
    EXPECT_EQ(looks.all().size(), 2u);

    std::vector<MeshInstance> pieces, shadows;
    buildFigure(FigureLook{}, {1, 1, 1, 1}, {}, glm::mat4(1.0f), pieces, &shadows);
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(shadows.size(), 1u) << "its footprint still shows where it stands";
}

// Sets a single field, so one number shows both which pose was used and how far it was blended.
FigurePose leaning(float degrees)
{
    FigurePose p;
    p.lean = degrees;
    return p;
}

TEST(PoseTable, AStateTakesItsOwnPoseAndAChangeOfStateBlendsIntoItSmoothly)
{
    // Registered poses go into a table shared by the whole process and outlast this test, so these
    // names must not clash with others.
    registerPose("test upright", [](const PoseInput&, float) { return leaning(0.0f); });
    registerPose("test bowing", [](const PoseInput&, float time) { return leaning(10.0f + time); });
    PoseInput in;
    in.state = "test bowing";
    in.stateTime = 0.5f;
    EXPECT_FLOAT_EQ(figurePose(in).lean, 10.5f) << "no state left: its own pose";

    // Naming a previous state is what turns the blend on.
    in.previousState = "test upright";
    for (const float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
        in.stateTime = t * stateBlendSeconds;
        // The old pose leans 0, so mixing reduces to the new lean times the eased weight. The new
        // pose's own clock keeps running during the blend, hence 10 + stateTime rather than a
        // fixed 10.
        EXPECT_FLOAT_EQ(figurePose(in).lean, (10.0f + in.stateTime) * easeInOut(t)) << t;
    }
    // The previous state is still set here, so elapsed time alone must end the blend.
    in.stateTime = stateBlendSeconds;
    EXPECT_FLOAT_EQ(figurePose(in).lean, 10.0f + stateBlendSeconds) << "the blend is over";

    EXPECT_EQ(PoseTable::instance().fallRuleOf("test bowing"), nullptr);
    EXPECT_EQ(PoseTable::instance().find("Test bowing"), nullptr);
    PoseTable empty;
    // A table of its own does not see the shared registrations, and still returns a pose that can
    // be called rather than null.
    EXPECT_EQ(empty.poseOf("test bowing")(in, 1.0f).lean, 0.0f) << "with nothing registered, figures just stand";
}

}  // namespace
}  // namespace escort::render

// What the people of the game are built of: every kind a few pieces whatever its pose, standing
// where its object is, and the children a bystander's ragdoll is made of.
#include <gtest/gtest.h>

#include "FigureShapes.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FigurePose.h"
#include "engine/view/Renderers.h"
#include "look/People.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

using render::FigurePose;

// The kind is looked up from the figure's name, so the pose is made for the same figure that is
// then built.
FigurePose posed(std::string_view state, float time, std::string_view figure)
{
    render::PoseInput in;
    in.kind = render::FigureLooks::instance().named(figure).kind;
    in.state = state;
    in.stateTime = time;
    return render::figurePose(in);
}

// The idle figure's piece count is the measure the other states are held to, so a pose may move
// pieces but not add or drop them.
TEST(Figures, EveryKindKeepsOneSmallSetOfPiecesWhateverItsPose)
{
    for (const char* kind : {"hero", "guard", "thug", "shooter", "stickman"}) {
        const std::size_t standing = built(kind, posed("idle", 0.0f, kind)).size();
        EXPECT_GE(standing, 6u) << kind << ": body, head, two arms, two legs";
        EXPECT_LE(standing, std::size_t(look::mostFigurePieces)) << kind;
        for (const char* state : {"egle", "dance", "bita", "dead"})
            EXPECT_EQ(built(kind, posed(state, 0.37f, kind)).size(), standing) << kind << " " << state;
    }
}

TEST(Figures, TheFigureStandsWhereItsObjectIsTurnedAndScaledWithIt)
{
    // The scale applies before the move, so the figure doubles about its own origin and still
    // stands at (5, 0, 20).
    const glm::mat4 world = glm::scale(glm::translate(glm::mat4(1.0f), {5.0f, 0.0f, 20.0f}), glm::vec3(2.0f));
    const std::vector<render::MeshInstance> pieces = built("guard", FigurePose{}, world);
    const Extent e = extentOf(pieces);
    // At twice the size this asks for a figure more than 1.9 high at its own scale.
    EXPECT_GT(e.highest, 3.8f);
    for (const render::MeshInstance& p : pieces) {
        // Piece centres may lie 1.2 from the object in the world, which is 0.6 before the
        // doubling.
        EXPECT_NEAR(p.model[3].x, 5.0f, 1.2f);
        EXPECT_NEAR(p.model[3].z, 20.0f, 1.2f);
    }
}

TEST(Figures, EveryBodyUnderAFigureInTheGamesTemplatesIsARagdollPart)
{
    // A child renamed in a template would stay standing while the rest of its figure falls.
    TemplateLibrary templates(gameAssets());
    // Counts the bodies checked, since the loop would pass without testing anything if the
    // templates had none.
    int parts = 0;
    for (const char* file : {"templates/dome/person_a.json", "templates/dome/person_b.json"}) {
        const SceneObject& person = templates.get(file);
        const SceneObject* figure = person.findChild("Figure");
        ASSERT_NE(figure, nullptr) << file;
        ASSERT_NE(figure->findComponent<SkinnedMeshRenderer>(), nullptr) << file;
        for (const auto& child : figure->children()) {
            // A child without a body is not held to the ragdoll names.
            if (child->findComponent<RigidBody>() == nullptr) continue;
            render::FigurePart part{};
            // The lookup goes by the child's name, so the names in the templates and those the
            // look knows must change together.
            EXPECT_TRUE(render::FigureLooks::instance().ragdollPartNamed(child->name(), part))
                << file << ": " << child->name();
            ++parts;
        }
    }
    EXPECT_GE(parts, 4);
    render::FigurePart part{};
    EXPECT_FALSE(render::FigureLooks::instance().ragdollPartNamed("head", part)) << "names are exact";
}

}  // namespace
}  // namespace escort::test

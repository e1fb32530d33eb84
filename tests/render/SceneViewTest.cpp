// What of the live scene ends up in a frame's draw list, and where: shown things only, the
// camera and sun of the scene, canvases in canvas space, world labels where the camera sees
// them, animations moved on by the frame time and frozen with their animator, and steady play
// without a single allocation.
#include <gtest/gtest.h>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/CameraMath.h"
#include "engine/render/ClipTable.h"
#include "engine/render/SceneView.h"
#include "engine/ui/Widgets.h"
#include "engine/view/Camera.h"
#include "engine/view/Renderers.h"
#include "support/CountedAllocations.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

using render::DrawList;
using render::SceneView;
using render::ViewSettings;

// A size for the layout arithmetic alone: these tests build draw lists and open no window.
constexpr glm::ivec2 kScreen{1080, 1920};

// The dt given here is the time one build moves animations on, separately from the time the
// world's own frames take.
ViewSettings settings(float dt = 1.0f / 60.0f)
{
    ViewSettings s;
    s.framebufferSize = kScreen;
    s.frameSeconds = dt;
    return s;
}

// Despite its name it adds up texts and fills as well as sprites, over all canvases. Canvas models
// are not counted.
std::size_t spritesOf(const DrawList& frame)
{
    std::size_t n = 0;
    for (const auto& canvas : frame.canvases) n += canvas.sprites.size() + canvas.texts.size() + canvas.fills.size();
    return n;
}

// One thing that would show, and the ways of not showing it.
struct HiddenCase {
    const char* name;
    const char* object;  // JSON of the object under test
};

// Each case's object joins a scene that otherwise holds nothing but a camera, so whatever gets
// drawn must come from it.
class Hidden : public ::testing::TestWithParam<HiddenCase> { };

TEST_P(Hidden, DrawsNothing)
{
    TestWorld world;
    // The object's JSON is pasted in after a comma and before the closing brackets, so a case must
    // be a complete object with no comma of its own at the end.
    world.load(std::string(
                   R"({"objects": [{"name": "Camera", "position": [0, 2, -10], "components": [{"type": "Camera"}]},)") +
        GetParam().object + "]}");
    // The frames run before the build so that the effect lasting 0.01 s has had time to end.
    world.frames(2);
    SceneView view;
    DrawList frame;
    view.build(world.engine, settings(), frame);
    EXPECT_TRUE(frame.meshes.empty()) << frame.meshes.size();
    EXPECT_EQ(spritesOf(frame), 0u);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Hidden,
    ::testing::Values(
        HiddenCase{"InactiveObject", R"({"name": "A", "active": false, "components": [{"type": "MeshRenderer"}]})"},
        HiddenCase{"UnderAnInactiveParent", R"({"name": "P", "active": false, "children": [
            {"name": "A", "components": [{"type": "MeshRenderer"}, {"type": "SkinnedMeshRenderer"}]}]})"},
        HiddenCase{"MeshRendererOff", R"({"name": "A", "components": [{"type": "MeshRenderer", "enabled": false}]})"},
        HiddenCase{"FigureOff", R"({"name": "A", "components": [{"type": "SkinnedMeshRenderer", "enabled": false},
            {"type": "Animator"}]})"},
        HiddenCase{"SpriteOff", R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "S", "components": [{"type": "Sprite", "enabled": false}]}]})"},
        HiddenCase{
            "EffectOff", R"({"name": "A", "components": [{"type": "Effect", "enabled": false, "duration": 0}]})"},
        HiddenCase{"EffectPlayedOut", R"({"name": "A", "components": [{"type": "Effect", "duration": 0.01}]})"},
        HiddenCase{"EmptyLabel", R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "T", "components": [{"type": "TextLabel", "text": ""}]}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each value in the scene differs from its neighbours, so a mix-up between camera, light and
// ground would show. The road's centre is at -0.5 with a height of 1, which puts its top at 0; the
// crate's centre is up at 3, so taking the wrong object for the ground would show too.
TEST(SceneView, TheCameraTheSunAndTheGroundComeFromTheScene)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Light", "rotation": [90, 0, 0], "components": [{"type": "Light", "intensity": 0.5, "ambient": 0.3}]},
      {"name": "Camera", "position": [1, 9, -11], "rotation": [32, 0, 0],
       "components": [{"type": "Camera", "fieldOfView": 55, "background": "#ff0000"}]},
      {"name": "Road", "position": [0, -0.5, 110], "scale": [10, 1, 260],
       "components": [{"type": "MeshRenderer", "mesh": "box", "castShadow": false}]},
      {"name": "Crate", "position": [0, 3, 10], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer"}]}]})");
    world.frames(1);
    SceneView view;
    DrawList frame;
    view.build(world.engine, settings(), frame);

    EXPECT_EQ(frame.camera.position, glm::vec3(1, 9, -11));
    EXPECT_FLOAT_EQ(frame.camera.verticalFovDegrees, 55.0f);
    EXPECT_EQ(frame.camera.clearColour, glm::vec4(1, 0, 0, 1));
    // The camera looks along its own +z, so a turn of 32 degrees about x must tilt the view down:
    // y = -sin 32, about -0.53.
    const glm::vec3 looks = frame.camera.rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(looks.y, -std::sin(glm::radians(32.0f)), 1e-5f);
    // The sun shines along its object's +z: turned 90 degrees about x, straight down.
    EXPECT_NEAR(frame.light.direction.y, -1.0f, 1e-5f);
    // An intensity of 0.5 on a light given no colour comes out as 0.5 in the channel.
    EXPECT_NEAR(frame.light.colour.x, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(frame.light.ambient, 0.3f);
    // Shadows lie on the road's top face, which casts none itself; the crate casts one.
    EXPECT_NEAR(frame.shadows.height, 0.0f, 1e-5f);
    // The checks by index below count on meshes keeping the order of the scene: road first, crate
    // second.
    ASSERT_EQ(frame.meshes.size(), 2u);
    EXPECT_FALSE(frame.meshes[0].castsShadow);
    EXPECT_TRUE(frame.meshes[1].castsShadow);
    // Column 3 of a model matrix is its translation, which is how these tests read where a thing
    // was placed.
    EXPECT_EQ(frame.meshes[1].model[3], glm::vec4(0, 3, 10, 1));
}

// The canvas object is moved by (50, 50) and scaled by 3 on purpose. Were that applied, the bar at
// y 40 would land at 50 + 3 * 40 = 170 and be 90 wide instead of 30.
TEST(SceneView, CanvasItemsArePlacedInCanvasSpaceWhateverTheCanvasObjectsOwnTransform)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Top", "position": [50, 50, 0], "scale": 3, "components": [{"type": "Canvas", "sortingOrder": 5}],
       "children": [
        {"name": "Bar", "position": [0, 40, 0], "scale": [30, 2, 1],
         "components": [{"type": "FillImage", "fill": 1.7, "color": "#4cd964", "sortingOrder": 1}]},
        {"name": "Button", "position": [0, -28, 0], "scale": [30, 8, 1],
         "components": [{"type": "Sprite", "picture": "button", "size": [1, 0.5], "sortingOrder": 2}],
         "children": [{"name": "Label", "scale": [0.0333, 0.125, 1],
           "components": [{"type": "TextLabel", "text": "START", "fontSize": 40, "alignment": "left"}]}]},
        {"name": "Pile", "position": [0, -10, -25], "scale": 4, "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]}]},
      {"name": "Under", "components": [{"type": "Canvas", "sortingOrder": -2}],
       "children": [{"name": "Shade", "components": [{"type": "Sprite"}]}]}]})");
    world.frames(1);
    SceneView view;
    DrawList frame;
    view.build(world.engine, settings(), frame);

    // The world's overlay first, then the scene's canvases in scene order; the renderer sorts.
    ASSERT_EQ(frame.canvases.size(), 3u);
    // Index 0 is the overlay for world labels, so the first canvas of the scene is at 1.
    const render::Canvas& top = frame.canvases[1];
    EXPECT_EQ(top.sortingOrder, 5);
    EXPECT_EQ(frame.canvases[2].sortingOrder, -2);
    // The overlay must sort below even the scene's lowest canvas, so that world labels never cover
    // the interface.
    EXPECT_LT(frame.canvases[0].sortingOrder, -2);

    ASSERT_EQ(top.fills.size(), 1u);
    EXPECT_FLOAT_EQ(top.fills[0].fill, 1.0f) << "a bar fuller than full shows full";
    EXPECT_EQ(top.fills[0].model[3], glm::vec4(0, 40, 0, 1));
    EXPECT_FLOAT_EQ(top.fills[0].model[0].x, 30.0f);

    ASSERT_EQ(top.sprites.size(), 1u);
    EXPECT_EQ(top.sprites[0].picture, "button");
    // The object's 8 times the sprite's 0.5 gives 4.
    EXPECT_FLOAT_EQ(top.sprites[0].model[1].y, 4.0f) << "the sprite's size times its object's scale";
    EXPECT_EQ(top.sprites[0].sortingOrder, 2);

    ASSERT_EQ(top.texts.size(), 1u);
    EXPECT_EQ(top.texts[0].text, "START");
    EXPECT_EQ(top.texts[0].align, render::TextAlign::Left);
    // The label has no position of its own, so it lands on its parent, the button: parents below
    // the canvas do count, unlike the canvas itself.
    EXPECT_EQ(top.texts[0].model[3], glm::vec4(0, -28, 0, 1));
    // Letters are fontSize local units tall: the label's own scale undoes its parent's here.
    EXPECT_NEAR(top.texts[0].height * top.texts[0].model[1].y, 40.0f, 0.01f);

    // A mesh under a canvas goes into that canvas's models with its depth of -25 kept, and casts
    // no shadow on the world.
    ASSERT_EQ(top.models.size(), 1u);
    EXPECT_EQ(top.models[0].kind, render::MeshKind::Cylinder);
    EXPECT_EQ(top.models[0].model[3], glm::vec4(0, -10, -25, 1));
    EXPECT_FALSE(top.models[0].castsShadow);
    EXPECT_TRUE(frame.meshes.empty()) << "canvas models are not in the world";
}

// One label stands in front of the camera and one 9 units behind it in z. The first must agree
// with the camera's own projection in both place and size.
TEST(SceneView, ALabelInTheWorldIsLaidOverItWhereTheCameraSeesIt)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Camera", "position": [0, 9, -11], "rotation": [32, 0, 0], "components": [{"type": "Camera", "fieldOfView": 55}]},
      {"name": "Count", "position": [2, 3, 6], "components": [{"type": "TextLabel", "text": "12", "fontSize": 1.5}]},
      {"name": "Behind", "position": [0, 9, -20], "components": [{"type": "TextLabel", "text": "unseen"}]}]})");
    world.frames(1);
    SceneView view;
    DrawList frame;
    view.build(world.engine, settings(), frame);

    // The count is asserted before the label is touched, as the reference below would be invalid
    // on an empty list.
    ASSERT_EQ(frame.canvases[0].texts.size(), 1u) << "the one behind the camera is left out";
    const render::TextLabel& label = frame.canvases[0].texts[0];
    const Camera& camera = world.component<Camera>("Camera");
    const Vec2 pixel = camera.worldToScreen({2, 3, 6}, Vec2(kScreen));
    // The camera answers in pixels while labels are placed in canvas units, so the expected point
    // needs converting first.
    const glm::vec2 expected = render::screenToCanvas(pixel, kScreen);
    EXPECT_NEAR(label.model[3].x, expected.x, 0.01f);
    EXPECT_NEAR(label.model[3].y, expected.y, 0.01f);
    // 1.5 world units tall at that distance: the height the camera gives them there.
    const float depth =
        glm::dot(glm::vec3(2, 3, 6) - glm::vec3(0, 9, -11), world.object("Camera").rotation() * glm::vec3(0, 0, 1));
    // Depth is measured along the view direction, not straight to the label: here about 17.6. Half
    // the 55 degree field is 27.5, so the view there is 2 * 17.6 * tan 27.5, about 18.3 world
    // units high, and 1.5 of them fill about 8.2 of the canvas's 100.
    const float expectedHeight = 1.5f * 100.0f / (2.0f * depth * std::tan(glm::radians(27.5f)));
    EXPECT_NEAR(label.height * label.model[1].y, expectedHeight, expectedHeight * 0.01f);
}

// Building a frame is what moves the animations on, so the times are checked after builds and
// without further world frames.
TEST(SceneView, AnimationsMoveOnWithTheFrameTimeAndAFrozenFigureKeepsItsPose)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Camera", "position": [0, 2, -8], "components": [{"type": "Camera"}]},
      {"name": "Guard", "components": [{"type": "SkinnedMeshRenderer", "figure": "guard"}, {"type": "Animator", "state": "egle"}]},
      {"name": "Sign", "components": [{"type": "AnimationPlayer"}, {"type": "MeshRenderer", "mesh": "quad"}]}]})");
    world.frames(1);
    auto& animator = world.component<Animator>("Guard");
    auto& player = world.component<AnimationPlayer>("Sign");
    player.play("zlo");
    SceneView view;
    // Two lists, so that the poses of successive builds can be held side by side.
    DrawList a, b;
    view.build(world.engine, settings(0.1f), a);
    view.build(world.engine, settings(0.1f), b);
    // Two builds of 0.1 s make 0.2; time from the world frame run earlier must not have been
    // added.
    EXPECT_NEAR(animator.stateTime, 0.2f, 1e-6f);
    EXPECT_NEAR(player.clipTime, 0.2f, 1e-6f);
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    // The guard comes before the sign in the scene, so mesh 0 is a piece of the figure.
    EXPECT_NE(a.meshes[0].model, b.meshes[0].model) << "the run goes on";

    // The sign's clip runs by itself; the guard's animator alone is switched off.
    world.object("Sign").setActive(false);
    animator.enabled = false;
    view.build(world.engine, settings(0.1f), a);
    // The step is five times longer than in the build before, yet a frozen figure must come out
    // the same, matrix by matrix. The sign is out of the scene by now, since its running clip
    // would spoil the comparison.
    view.build(world.engine, settings(0.5f), b);
    EXPECT_NEAR(animator.stateTime, 0.2f, 1e-6f);
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (std::size_t i = 0; i < a.meshes.size(); ++i) EXPECT_EQ(a.meshes[i].model, b.meshes[i].model) << i;
}

// The test's own clip: its object rises a unit a second and a ball floats above it.
const bool hopRegistered = render::registerClip(
    {"test hop", [](float time) { return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, time, 0.0f)); },
        [](float, const glm::mat4& where, std::vector<render::MeshInstance>& out) {
            // The matrix passed in already holds the clip's own move: at 0.5 s the ball is at 0.5
            // + 2 = 2.5, which the test below expects.
            out.push_back(
                {render::MeshKind::Sphere, glm::translate(where, glm::vec3(0.0f, 2.0f, 0.0f)), {1, 1, 1, 1}, false});
        }});

// Runs the same scene with a registered clip and an unknown one. The unknown name must be
// harmless: the sign and its child are still drawn, at rest and with nothing added.
TEST(SceneView, AClipMovesItsObjectAndAllUnderItAndAClipNobodyRegisteredLeavesItStanding)
{
    for (const char* clip : {"test hop", "nobody's clip"}) {
        TestWorld world;
        world.load(R"({"objects": [
          {"name": "Camera", "position": [0, 2, -8], "components": [{"type": "Camera"}]},
          {"name": "Sign", "position": [1, 0, 0], "components": [{"type": "AnimationPlayer"}, {"type": "MeshRenderer"}],
           "children": [{"name": "Face", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "mesh": "quad"}]}]}]})");
        world.frames(1);
        world.component<AnimationPlayer>("Sign").play(clip);
        SceneView view;
        DrawList frame;
        view.build(world.engine, settings(0.5f), frame);
        const bool known = std::string_view(clip) == "test hop";
        // The sign and its face make two meshes, and the registered clip adds the ball as a third.
        ASSERT_EQ(frame.meshes.size(), known ? 3u : 2u) << clip;
        const float rise = known ? 0.5f : 0.0f;
        // What the clip adds comes first in the list, so with it the sign and its child move up
        // one index. After one build of 0.5 s at a unit a second, the sign has risen 0.5.
        EXPECT_EQ(frame.meshes[known ? 1 : 0].model[3], glm::vec4(1, rise, 0, 1)) << clip;
        // The face sits 1 above the sign, so it goes from y 1 to 1.5 when the clip lifts its
        // parent.
        EXPECT_EQ(frame.meshes[known ? 2 : 1].model[3], glm::vec4(1, 1 + rise, 0, 1)) << clip << ": its child with it";
        if (known) {
            EXPECT_EQ(frame.meshes[0].model[3], glm::vec4(1, 2.5f, 0, 1)) << "what the clip adds";
        }
    }
}

// The test's own falling state: its rule is whatever the test says, and it counts the askings.
bool slumpRuleHolds = false;
// Shared by the whole program, so a test that counts must set it to zero first.
int slumpRuleAsked = 0;
bool slumping(Engine&)
{
    ++slumpRuleAsked;
    return slumpRuleHolds;
}
// Registration runs while globals are initialised, before a test starts. The fall rule is added
// after the pose, and not at all if registering the pose returned false.
const bool slumpRegistered =
    render::registerPose("test slump", [](const render::PoseInput&, float) { return render::FigurePose{}; }) &&
    render::registerFallRule("test slump", &slumping);

// Two figures share the falling state. That shows the rule is asked once per build and not once
// per figure, and later lets one leave the state while the other goes on falling.
TEST(SceneView, AFigureInAFallingStateFallsWhileItsRuleHoldsAndLiesStillWhenItStops)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Camera", "position": [0, 2, -8], "components": [{"type": "Camera"}]},
      {"name": "A", "components": [{"type": "SkinnedMeshRenderer"}, {"type": "Animator", "state": "test slump"}]},
      {"name": "B", "components": [{"type": "SkinnedMeshRenderer"}, {"type": "Animator", "state": "test slump"}]}]})");
    world.frames(1);
    // A reference to the live component, so each check below reads the value the latest build
    // left.
    const FigureMotion& motion = world.component<SkinnedMeshRenderer>("A").motion;
    SceneView view;
    DrawList frame;
    const auto drawFor = [&](int frames, bool holds) {
        slumpRuleHolds = holds;
        // Each build is a quarter of a second, a value floating point holds exactly, so the fall
        // times add up without rounding.
        for (int i = 0; i < frames; ++i) view.build(world.engine, settings(0.25f), frame);
    };
    slumpRuleAsked = 0;
    drawFor(2, false);
    EXPECT_EQ(motion.fallTime, 0.0f);
    // Two builds with two figures: asking per figure would have given 4.
    EXPECT_EQ(slumpRuleAsked, 2) << "once a frame, however many figures";
    drawFor(3, true);
    // Three builds of 0.25 s while the rule holds.
    EXPECT_FLOAT_EQ(motion.fallTime, 0.75f);
    drawFor(2, false);
    EXPECT_FLOAT_EQ(motion.fallTime, 0.75f) << "it lies as it fell";
    // A alone leaves the state; B stays in it and serves as the control.
    world.component<Animator>("A").setTrigger("idle");
    drawFor(1, true);
    EXPECT_EQ(motion.fallTime, 0.0f) << "a state that cannot fall stands it up";
    // B went on from where it lay: 0.75 + 0.25, with the pause in between neither counted nor
    // reset.
    EXPECT_FLOAT_EQ(world.component<SkinnedMeshRenderer>("B").motion.fallTime, 1.0f);
}

// Takes a figure from posed to limp in steps. Its parts follow their bodies once the animator is
// off and the body is no longer kinematic. No physics runs between the steps, so the bodies stay
// exactly where the test puts them.
TEST(SceneView, AGoneLimpFigureLiesWherePhysicsThrewItsParts)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Camera", "position": [0, 2, -8], "components": [{"type": "Camera"}]},
      {"name": "Person", "position": [3, 0, 0], "components": [
         {"type": "SkinnedMeshRenderer", "figure": "stickman"}, {"type": "Animator"}],
       "children": [
         {"name": "Hips", "position": [0, 0.9, 0], "components": [{"type": "RigidBody", "isKinematic": true, "useGravity": false}]},
         {"name": "Head", "position": [0, 1.8, 0], "components": [{"type": "RigidBody", "isKinematic": true, "useGravity": false}]}]}]})");
    world.frames(1);
    // Gives the distance from a point to the closest drawn piece, so the test need not know which
    // mesh is the head. With no meshes it returns the huge starting value, and the checks for
    // closeness fail.
    const auto nearest = [](const DrawList& frame, glm::vec3 to) {
        float best = 1e9f;
        for (const auto& m : frame.meshes) best = std::min(best, glm::length(glm::vec3(m.model[3]) - to));
        return best;
    };
    const glm::vec3 thrown{4.5f, 0.2f, 1.0f};
    // A position in the world, not relative to the parent at x 3: the head is later expected at
    // this very point.
    world.object("Person/Head").setPosition(thrown);
    SceneView view;
    DrawList frame;
    view.build(world.engine, settings(), frame);
    // Moving the body alone must change nothing yet: no piece may come within half a unit of it.
    EXPECT_GT(nearest(frame, thrown), 0.5f) << "kinematic parts and a running animator: posed as usual";

    world.component<Animator>("Person").enabled = false;
    world.component<RigidBody>("Person/Head").setKinematic(false);
    view.build(world.engine, settings(), frame);
    EXPECT_LT(nearest(frame, thrown), 1e-4f) << "the head lies where its body is";
    // Until now the hips were kinematic and just the head was loose. Freeing them lets the rest of
    // the body follow.
    world.component<RigidBody>("Person/Hips").setKinematic(false);
    world.object("Person/Hips").setPosition({3.0f, 0.15f, 0.5f});
    view.build(world.engine, settings(), frame);
    EXPECT_LT(nearest(frame, {3.0f, 0.15f, 0.5f}), 0.1f) << "\"Hips\" carries the body";
    float highest = -1.0f;
    // Leaves out the head, already checked at its own place, and finds the highest of the other
    // pieces. The head started at 1.8, so a limit of 1.2 catches a body still upright.
    for (const auto& m : frame.meshes)
        if (glm::length(glm::vec3(m.model[3]) - thrown) > 1e-4f) highest = std::max(highest, m.model[3].y);
    EXPECT_LT(highest, 1.2f) << "and the limbs with it, not left standing";
}

// Here the physics does the moving, where the test above placed the parts by hand. The head's body
// keeps its gravity and has a collider to land with.
TEST(SceneView, ABystanderStruckLimpFallsAndIsDrawnWhereThePhysicsLaysIt)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Camera", "position": [0, 2, -8], "components": [{"type": "Camera"}]},
      {"name": "Road", "position": [0, -0.5, 0], "scale": [10, 1, 10], "components": [{"type": "BoxCollider"}]},
      {"name": "Person", "components": [{"type": "SkinnedMeshRenderer", "figure": "stickman"}, {"type": "Animator"}],
       "children": [{"name": "Head", "position": [0, 1.8, 0],
         "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.2}]}]}]})");
    world.frames(2);
    // Finds the drawn piece closest to the head's body, checks that it sits on it within a
    // thousandth, and returns the piece's height, so the last check is about what is drawn and not
    // just about the physics.
    const auto headHeight = [&](SceneView& view) {
        DrawList frame;
        view.build(world.engine, settings(), frame);
        float nearest = 1e9f, height = 0.0f;
        const glm::vec3 head = world.object("Person/Head").position();
        for (const auto& m : frame.meshes) {
            const float d = glm::length(glm::vec3(m.model[3]) - head);
            if (d < nearest) {
                nearest = d;
                height = m.model[3].y;
            }
        }
        EXPECT_LT(nearest, 1e-3f) << "a piece sits on the head's body";
        return height;
    };
    // Struck: the animator goes off and the head's body falls loose onto the road.
    world.component<Animator>("Person").enabled = false;
    // Until this call the kinematic body stays at 1.8 whatever the gravity.
    world.component<RigidBody>("Person/Head").setKinematic(false);
    world.runFor(2.0);
    SceneView view;
    // The road's top is at 0 and the head's radius is 0.2, so a head at rest has its centre near
    // 0.2; 0.4 leaves room for the contact to settle.
    EXPECT_LT(headHeight(view), 0.4f);
}

// The scene mixes figures, an effect, a clip, a world label and the kinds of canvas item, so that
// an allocation in the building of one of them is caught.
TEST(SceneView, SteadyPlayAllocatesNothing)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Light", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
      {"name": "Camera", "position": [0, 9, -11], "rotation": [32, 0, 0], "components": [{"type": "Camera"}]},
      {"name": "Road", "position": [0, -0.5, 110], "scale": [10, 1, 260],
       "components": [{"type": "MeshRenderer", "castShadow": false}]},
      {"name": "Hero", "components": [{"type": "SkinnedMeshRenderer", "figure": "hero"}, {"type": "Animator", "state": "egle"}],
       "children": [{"name": "Count", "position": [0, 3, 0],
                     "components": [{"type": "TextLabel", "text": "a squad of twenty-four guards"}]}]},
      {"name": "Guard", "position": [1, 0, 1], "components": [{"type": "SkinnedMeshRenderer", "figure": "guard"}, {"type": "Animator", "state": "dance"}]},
      {"name": "Blast", "components": [{"type": "Effect", "kind": "blast", "duration": 0}]},
      {"name": "Sign", "components": [{"type": "AnimationPlayer", "clip": "plach"}, {"type": "MeshRenderer", "mesh": "quad"}]},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Level", "components": [{"type": "TextLabel", "text": "HOLD AND DRAG TO STEER"}]},
        {"name": "Back", "components": [{"type": "Sprite", "picture": "bar_back"}]},
        {"name": "Fill", "components": [{"type": "FillImage", "fill": 0.5}]},
        {"name": "Coin", "position": [0, 0, -25], "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]}]}]})");
    world.frames(2);
    SceneView view;
    DrawList frame;
    // The first builds may allocate while buffers grow to size. The same view and list are used
    // again below, as new ones would have to grow afresh.
    for (int i = 0; i < 3; ++i) view.build(world.engine, settings(), frame);
    auto& label = world.component<escort::TextLabel>("UI/Level");

    // Declared outside the block so that the checks run after the window has closed, and what they
    // allocate is not counted.
    long long made = 0;
    {
        const heap::AllocationWindow window;
        for (int i = 0; i < 20; ++i) {
            // The text changes on each pass, so reusing an unchanged label cannot hide a copy. At
            // 23 characters the longer one does not fit the inline buffer of the common
            // std::string implementations, so a fresh copy of it would be counted.
            label.text = i % 2 == 0 ? "HOLD AND DRAG TO STEER!" : "HOLD AND DRAG";
            view.build(world.engine, settings(), frame);
        }
        made = window.count();
    }
    EXPECT_EQ(made, 0);
    // Zero allocations would also be the result of drawing nothing, so the last frame must hold a
    // real load of meshes.
    EXPECT_GT(frame.meshes.size(), 30u) << "the measured frames did draw";
    // Canvas 1 is the scene's own, with its single label; the hero's count is a world label and
    // goes to the overlay at 0.
    EXPECT_EQ(frame.canvases[1].texts.size(), 1u);
}

}  // namespace
}  // namespace escort::test

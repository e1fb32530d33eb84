// The physics of scenes: colliders and bodies on scene objects, trigger contacts delivered to
// behaviours, bodies written back to their objects.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Writes down every contact it hears of, and can switch its own collider off on one.
class Listener final : public Behaviour {
public:
    // Names in the order the contacts came, repeats kept, so the size is the number of meetings.
    std::vector<std::string> heard;
    // Set from the scene's JSON through the field that describe names.
    bool oneShot = false;
    SceneObject* wakes = nullptr;  // switched on at the first meeting, as a shooter's line is
    static void describe(TypeBuilder<Listener>& t) { t.field("oneShot", &Listener::oneShot); }
    void onTriggerContact(Collider& other) override
    {
        // Written down before the collider is switched off, so the meeting that uses up a one-shot
        // listener is still counted.
        heard.push_back(other.object().name());
        if (oneShot) object().component<Collider>().setEnabled(false);
        if (wakes != nullptr && !wakes->activeSelf()) wakes->setActive(true);
    }
};
// Registers the type while the program's statics are set up, before a test loads a scene that
// names "Listener" in its JSON. The variable is there to make the call happen.
const bool registered = registerComponent<Listener>("Listener");

// Each test gets a fresh world, loads a few objects from JSON, changes them through their setters,
// ticks, and reads what the listeners heard or where the bodies went.
class SceneContacts : public ::testing::Test {
protected:
    // Takes the objects as a comma-separated list without the outer brackets. Gravity is a round
    // 10 downwards, which keeps falling times easy to work out.
    void load(const std::string& objects)
    {
        world.load(R"({"settings": {"gravity": [0, -10, 0]}, "objects": [)" + objects + "]}");
    }
    // Frames of 0.02 s, so 50 ticks make a second. A change made by a test shows in the contacts
    // after the next tick.
    void tick(int n = 1) { world.frames(n, 0.02); }
    Listener& listener(std::string_view path, std::size_t index = 0)
    {
        // The index counts the Listeners on that object, disabled ones included. A wrong index
        // throws from at() instead of reading past the end.
        return *world.object(path).findComponents<Listener>().at(index);
    }
    TestWorld world;
};

TEST_F(SceneContacts, AMeetingGoesToEveryBehaviourOnBothObjectsOnceWhileTheyOverlap)
{
    // The gate reaches 1 unit from the origin each way and the runner starts 5 away. The gate's
    // second listener is disabled, to show that the switch does not stop contacts.
    load(R"({"name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                           {"type": "Listener"}, {"type": "Listener", "enabled": false}]},
            {"name": "Runner", "position": [0, 0, -5], "components": [{"type": "BoxCollider"}, {"type": "Listener"}]})");
    tick();
    EXPECT_TRUE(listener("Gate").heard.empty());
    world.object("Runner").setPosition({0, 0, 0});  // moved by code: seen at the next step
    tick();
    EXPECT_EQ(listener("Gate").heard, std::vector<std::string>{"Runner"});
    EXPECT_EQ(listener("Gate", 1).heard, std::vector<std::string>{"Runner"});  // disabled, still told
    EXPECT_EQ(listener("Runner").heard, std::vector<std::string>{"Gate"});
    tick(5);
    // Five more ticks of unbroken overlap add nothing: a meeting is told when it begins.
    EXPECT_EQ(listener("Gate").heard.size(), 1u);

    world.object("Runner").setPosition({0, 0, 5});  // apart, then together again
    // The tick between the two moves is needed. Without it the physics would see just the last
    // place, still overlapping, and no new meeting would begin.
    tick();
    world.object("Runner").setPosition({0, 0, 0.5f});
    tick();
    EXPECT_EQ(listener("Gate").heard.size(), 2u);

    world.component<BoxCollider>("Runner").setEnabled(false);  // off and on while overlapping
    // This tick lets the physics see the collider gone. Switched back on, it begins a new meeting
    // though nothing has moved.
    tick();
    world.component<BoxCollider>("Runner").setEnabled(true);
    tick();
    EXPECT_EQ(listener("Gate").heard.size(), 3u);

    world.object("Runner").setActive(false);  // nothing for inactive objects
    tick();
    // Moved away and back while inactive, the runner adds no meeting. It ends inside the gate, so
    // switching it on again brings the fourth one without another move.
    world.object("Runner").setPosition({0, 0, 5});
    tick();
    world.object("Runner").setPosition({0, 0, 0});
    tick();
    EXPECT_EQ(listener("Gate").heard.size(), 3u);
    world.object("Runner").setActive(true);
    tick();
    EXPECT_EQ(listener("Gate").heard.size(), 4u);
}

TEST_F(SceneContacts, TwoSolidCollidersNeverReportAndTriggersDecideOnTheRealShapes)
{
    // The ball reaches 3.5 on both axes and the corner box begins at 3.4, so their bounds overlap
    // by 0.1. The box's nearest corner is 0.4 times the root of 2 away from the ball's centre,
    // about 0.57, which is more than the radius of 0.5.
    load(R"({"name": "A", "components": [{"type": "BoxCollider"}, {"type": "Listener"}]},
            {"name": "B", "position": [0.5, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Listener"}]},
            {"name": "Ball", "position": [3, 3, 0], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5}, {"type": "Listener"}]},
            {"name": "Corner", "position": [3.9, 3.9, 0], "components": [{"type": "BoxCollider"}]})");
    tick(2);
    EXPECT_TRUE(listener("A").heard.empty());  // overlapping, but neither is a trigger
    EXPECT_TRUE(listener("Ball").heard.empty());  // the boxes of their bounds overlap, the shapes do not
}

TEST_F(SceneContacts, AOneShotTriggerSwitchedOffInAHookMissesTheLaterMeetingsOfThatStep)
{
    // Both heroes stand inside the trigger from the start, so both meetings begin in the same
    // step. The first one told switches the collider off, and the second must then be dropped
    // although it was already found.
    load(R"({"name": "Start", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
                                            {"type": "Listener", "oneShot": true}]},
            {"name": "Hero", "components": [{"type": "BoxCollider"}]},
            {"name": "HeroToo", "components": [{"type": "BoxCollider"}]})");
    tick(3);
    EXPECT_EQ(listener("Start").heard.size(), 1u);
}

TEST_F(SceneContacts, AHookThatSwitchesOnManyCollidersLeavesTheOtherMeetingsOfThatStepToBeHeard)
{
    // The first meeting switches on 60 more colliders while the other three are still waiting to
    // be told. The step's meetings must survive that growth, with none lost or told twice.
    std::string objects = R"({"name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true,
                                "size": [4, 4, 4]}, {"type": "Listener"}]},)";
    for (int i = 0; i < 4; ++i)
        objects += R"({"name": "Runner)" + std::to_string(i) + R"(", "components": [{"type": "BoxCollider"}]},)";
    // The reserve stands 50 away, so its colliders stay out of the gate and add no names of their
    // own.
    objects += R"({"name": "Reserve", "active": false, "position": [0, 0, 50], "children": [)";
    for (int i = 0; i < 60; ++i)
        objects += std::string(i == 0 ? "" : ",") + R"({"name": "R", "components": [{"type": "BoxCollider"}]})";
    load(objects + "]}");
    // Set after loading, because it points at an object of the loaded scene.
    listener("Gate").wakes = &world.object("Reserve");
    tick();
    EXPECT_TRUE(world.object("Reserve").activeSelf());
    auto heard = listener("Gate").heard;
    // Sorted because this test asks which meetings were heard, not in what order.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"Runner0", "Runner1", "Runner2", "Runner3"}));
}

TEST_F(SceneContacts, ADynamicBodyFallsAndComesToRestOnTheFloorWrittenBackToItsObject)
{
    // The floor's top is at 0, so a crate of side 1 rests with its centre at 0.5. It falls 2.5
    // under gravity 10, about 0.7 s, and 150 ticks give it 3 s to land and settle.
    load(R"({"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
            {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody"}]},
            {"name": "Ghost", "position": [2, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]})");
    tick(150);
    const Vec3 crate = world.object("Crate").position();
    EXPECT_NEAR(crate.y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.x, 0.0f, 0.05f);
    EXPECT_LT(glm::length(world.component<RigidBody>("Crate").velocity()), 0.05f);
    EXPECT_EQ(world.object("Ghost").position(), Vec3(2, 3, 0));  // kinematic: stays where it is put
    world.component<RigidBody>("Ghost").setKinematic(false);  // let loose
    tick(100);
    EXPECT_NEAR(world.object("Ghost").position().y, 0.5f, 0.02f);
}

TEST_F(SceneContacts, VelocitySetByTheGameMovesTheBodyAndALockedBodyStaysUpright)
{
    // The wall is tilted 30 degrees, so its nearest edge lies at about x = 2.32 and y = 0.68. It
    // meets the runner above its centre, a push that would turn a body free to rotate.
    load(R"({"name": "Floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{"type": "BoxCollider"}]},
            {"name": "Runner", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"},
               {"type": "RigidBody", "useGravity": false, "freezeRotation": true}]},
            {"name": "Wall", "position": [3, 0.5, 0], "rotation": [0, 0, 30], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})");
    RigidBody& body = world.component<RigidBody>("Runner");
    for (int i = 0; i < 50; ++i) {
        // Set again before each tick, since the wall takes the speed away. Unhindered, 50 ticks at
        // 5 would carry the runner to x = 5; the wall holds its centre near 1.8.
        body.setVelocity({5, 0, 0});
        tick();
    }
    EXPECT_LT(world.object("Runner").position().x, 2.1f);  // stopped by the wall
    // Compared exactly: a locked body must not pick up even a slight turn from the contact.
    EXPECT_EQ(world.object("Runner").rotation(), kNoRotation);
    body.setVelocity({-5, 0, 0});
    tick(10);
    EXPECT_LT(world.object("Runner").position().x, 1.5f);
}

TEST_F(SceneContacts, AColliderUnderAMovingParentFollowsItAndADestroyedOneLeavesTheWorld)
{
    // The probe sits 1 ahead of its parent, so moving the hero to z = 10 puts it right on the coin
    // at 11. The probe itself is not touched by the test.
    load(R"({"name": "Hero", "children": [{"name": "Probe", "position": [0, 0, 1],
               "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "Listener"}]}]},
            {"name": "Coin", "position": [0, 0, 11], "components": [{"type": "SphereCollider", "radius": 0.3}]})");
    tick();
    world.object("Hero").setPosition({0, 0, 10});
    tick();
    EXPECT_EQ(listener("Hero/Probe").heard, std::vector<std::string>{"Coin"});
    world.engine.destroy(world.object("Coin"));
    tick();
    // What is left is the probe's collider.
    EXPECT_EQ(world.engine.physics().colliders(), 1u);
}

// The physics hears of changes rather than looking for them: whatever game code does through
// the setters, to an object's place or to a switch high above it, takes effect at the next step.
TEST_F(SceneContacts, ASwitchAboveAColliderOrABodyTakesThemOutOfPlayAndBack)
{
    load(R"({"name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                           {"type": "Listener"}]},
            {"name": "Rig", "children": [{"name": "Arm", "children": [
               {"name": "Runner", "components": [{"type": "BoxCollider"}]},
               {"name": "Stone", "position": [5, 10, 0], "components": [{"type": "SphereCollider"},
                                                                          {"type": "RigidBody"}]}]}]})");
    tick();
    EXPECT_EQ(listener("Gate").heard, std::vector<std::string>{"Runner"});
    // Kept to be compared exactly after ten ticks out of play: the stone must neither fall on nor
    // jump back.
    const float fallen = world.object("Rig/Arm/Stone").position().y;
    EXPECT_LT(fallen, 10.0f);
    world.object("Rig").setActive(false);  // two levels up
    tick(10);
    EXPECT_EQ(world.object("Rig/Arm/Stone").position().y, fallen);  // out of the world, it stays
    world.object("Rig").setActive(true);
    tick();
    // Neither the gate nor the runner moved, so the second entry comes from the switch alone.
    EXPECT_EQ(listener("Gate").heard, (std::vector<std::string>{"Runner", "Runner"}));  // a new meeting
    EXPECT_LT(world.object("Rig/Arm/Stone").position().y, fallen);
}

TEST_F(SceneContacts, ASetterOrAMoveHighAboveIsTakenUpAtTheNextStep)
{
    load(R"({"name": "Gate", "position": [0, 0, 0], "components": [{"type": "SphereCollider", "isTrigger": true,
               "radius": 0.5}, {"type": "Listener"}]},
            {"name": "Cart", "children": [{"name": "Seat", "children": [{"name": "Rider", "position": [3, 0, 0],
               "components": [{"type": "SphereCollider", "radius": 0.5}]}]}]})");
    tick();
    EXPECT_TRUE(listener("Gate").heard.empty());
    // The centres are 3 apart. At first the radii add up to 1; with 2.6 and 0.5 they make 3.1,
    // enough to touch.
    world.component<SphereCollider>("Gate").setRadius(2.6f);  // the shape grows to meet it
    tick();
    EXPECT_EQ(listener("Gate").heard, std::vector<std::string>{"Rider"});
    world.object("Cart").setPosition({10, 0, 0});  // the grandparent moves: the rider goes with it
    tick();
    world.object("Cart").setPosition({0, 0, 0});
    tick();
    EXPECT_EQ(listener("Gate").heard, (std::vector<std::string>{"Rider", "Rider"}));
    world.component<SphereCollider>("Cart/Seat/Rider").setEnabled(false);
    // Both moves happen while the rider's collider is off and with no tick in between. Once it is
    // switched on, the collider must be where its object now is, which gives the third meeting.
    world.object("Cart").setPosition({10, 0, 0});
    world.object("Cart").setPosition({0, 0, 0});
    tick();
    world.component<SphereCollider>("Cart/Seat/Rider").setEnabled(true);
    tick();
    EXPECT_EQ(listener("Gate").heard.size(), 3u);
}

TEST_F(SceneContacts, ABodyAddedTakesInItsObjectsCollidersAndWhenItGoesTheyStayAndFollowTheObject)
{
    load(R"({"name": "Floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{"type": "BoxCollider"}]},
            {"name": "Gate", "position": [8, 2, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
                                                                 {"type": "Listener"}]},
            {"name": "Crate", "position": [0, 2, 0], "components": [{"type": "BoxCollider"}]})");
    tick();
    EXPECT_EQ(world.object("Crate").position().y, 2.0f);  // a collider alone stays where it is put
    // The collider was in the world before the body existed, so the new body has to take it over.
    // The body is counted at once, before a tick.
    RigidBody& body = world.engine.addComponent<RigidBody>(world.object("Crate"));
    EXPECT_EQ(world.engine.physics().bodies(), 1u);
    // Falling 1.5 under gravity 10 takes about 0.55 s; 60 ticks are 1.2 s.
    tick(60);
    EXPECT_NEAR(world.object("Crate").position().y, 0.5f, 0.05f);  // its collider rode the body down
    // The reference body must not be used after this.
    world.engine.destroy(body);
    tick();
    EXPECT_EQ(world.engine.physics().bodies(), 0u);
    // Floor, gate and crate: the crate's collider outlives the body it was part of.
    EXPECT_EQ(world.engine.physics().colliders(), 3u);
    world.object("Crate").setPosition({8, 2, 0});  // the collider follows its object again
    tick();
    // The gate hangs clear of the floor and the crate fell 8 units to the side, so its one entry
    // comes from the crate being put there by its object.
    EXPECT_EQ(listener("Gate").heard, std::vector<std::string>{"Crate"});
}

}  // namespace
}  // namespace escort::test

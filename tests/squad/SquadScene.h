/*
 * Builds the squad scene as JSON text and wraps it in a loaded world that tests can drive. The
 * naming helpers give each place and slot collider its name, and the scene text uses the same
 * names for its references, so the two must change together. A test then adds guards through the
 * squad's own trigger box and strikes them through the slot colliders. Contacts are handed over
 * directly, so positions play no part in who meets whom.
 */
#pragma once

// A squad of two columns of twelve with its slot colliders, its 24 formation places and its
// counter, as a level holds it. Places of column 1 stand at x = 1, of column 2 at x = -1, slot i
// at z = 2 i, each slot collider on its place; each place object is named after the BotScript
// field that names it.
#include <string>

#include "engine/anim/Animator.h"
#include "squad/BotScript.h"
#include "squad/Contacts.h"
#include "squad/ohrannik.h"
#include "support/TestWorld.h"

namespace escort::test {

// The numbering breaks after slot 3 and starts again under a second prefix. Column 2, slot 3 gives
// EndPoint8; slot 5 gives 5 - 4 + 9, so EndPoint2_10.
inline std::string placeField(bool firstColumn, int slot)
{
    if (slot < 4) return "EndPoint" + std::to_string(slot + (firstColumn ? 1 : 5));
    return "EndPoint2_" + std::to_string(slot - 4 + (firstColumn ? 1 : 9));
}

inline std::string slotName(bool firstColumn, int slot)
{
    return std::string(firstColumn ? "C1_" : "C2_") + std::to_string(slot);
}

inline std::string squadObjects(float speed = 10.0f)
{
    std::string places, slots, refs;
    // Joins twelve references, index 0 to 11, into the inside of a JSON array. The paths passed in
    // below spell out the slotName prefixes by hand.
    auto list = [](const std::string& prefix, const std::string& path) {
        std::string out;
        for (int i = 0; i < 12; ++i) out += std::string(i ? "," : "") + prefix + path + std::to_string(i) + "\"}";
        return out;
    };
    for (const bool first : {true, false})
        for (int i = 0; i < 12; ++i) {
            // Empty only for column 1, slot 0. Places and slots grow together, so one separator
            // serves both.
            const std::string sep = places.empty() ? "" : ",";
            places += sep + R"({"name": ")" + placeField(first, i) + R"(", "position": [)" + (first ? "1" : "-1") +
                ", 0, " + std::to_string(2 * i) + "]}";
            // Slot boxes start disabled, so a hit on a slot reports false until the squad turns
            // its box on.
            slots += sep + R"({"name": ")" + slotName(first, i) + R"(", "position": [)" + (first ? "1" : "-1") +
                ", 0, " + std::to_string(2 * i) +
                R"(], "tag": "slot", "components": [{"type": "BoxCollider", "enabled": false, "isTrigger": true},
                        {"type": "ohrannik", "bs": {"ref": "Squad"}, "num": )" +
                std::to_string(i) + R"(, "ryd": )" + (first ? "true" : "false") + "}]}";
            // Each reference brings its own leading comma, because the text follows countElement
            // in the same object.
            refs += R"(, ")" + placeField(first, i) + R"(": {"ref": "Places/)" + placeField(first, i) + R"("})";
        }
    const std::string empty = "null,null,null,null,null,null,null,null,null,null,null,null";
    const std::string off = "false,false,false,false,false,false,false,false,false,false,false,false";
    return R"({"name": "Places", "children": [)" + places + R"(]},
      {"name": "Slots", "children": [)" +
        slots + R"(]},
      {"name": "Facing", "position": [0, 0, 100]},
      {"name": "Count", "components": [{"type": "TextLabel", "text": "-"}]},
      {"name": "Squad", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]},
        {"type": "BotScript", "ohrana_1": [)" +
        empty + R"(], "ohrana_2": [)" + empty + R"(],
         "slot_1": [)" +
        off + R"(], "slot_2": [)" + off + R"(],
         "ohrana_Collider1": [)" +
        list(R"({"ref": ")", "Slots/C1_") + R"(],
         "ohrana_Collider2": [)" +
        list(R"({"ref": ")", "Slots/C2_") + R"(],
         "EndRotation": {"ref": "Facing"}, "speed": )" +
        std::to_string(speed) + R"(,
         "countElement": {"ref": "Count"})" +
        refs + "}]}";
}

class SquadWorld {
public:
    // extraObjects is pasted straight after the last squad object, so when not empty it must begin
    // with a comma.
    explicit SquadWorld(const std::string& extraObjects = "", float speed = 10.0f)
    {
        world.load(R"({"settings": {"maxFrameTime": 1.0}, "objects": [)" + squadObjects(speed) + extraObjects + "]}");
        // One frame of zero length, run before any test touches the squad.
        world.frames(1, 0.0);
        squad = &world.component<BotScript>("Squad");
    }

    // A recruit standing on the road, as a level places one.
    SceneObject& recruitAt(Vec3 position)
    {
        SceneObject& r = world.engine.createObject("ohranik");
        r.setPosition(position);
        world.engine.addComponent<BoxCollider>(r).setTrigger(true);
        world.engine.addComponent<Animator>(r);
        return r;
    }
    // Returns the object whether or not the squad had room for it; a test must look at the roster
    // to tell.
    SceneObject& recruit(Vec3 position = {0, 0, 5})
    {
        SceneObject& r = recruitAt(position);
        meet(world.object("Squad"), r);
        return r;
    }
    void recruits(int count)
    {
        for (int i = 0; i < count; ++i) recruit();
    }

    SceneObject& slotCollider(bool firstColumn, int slot)
    {
        return world.object("Slots/" + slotName(firstColumn, slot));
    }
    bool slotOn(bool firstColumn, int slot)
    {
        return slotCollider(firstColumn, slot).component<BoxCollider>().isEnabled();
    }
    // What runs into a slot collider: delivered only while the slot's box is on.
    bool hit(bool firstColumn, int slot, SceneObject& what) { return meet(slotCollider(firstColumn, slot), what); }

    // Null for an empty slot; a slot outside the array throws from at().
    SceneObject* guard(bool firstColumn, int slot)
    {
        return (firstColumn ? squad->ohrana_1 : squad->ohrana_2).at(static_cast<std::size_t>(slot)).get();
    }
    std::string label() { return world.component<TextLabel>("Count").text; }

    TestWorld world;
    // Points into the scene held by world, so it is good only while that scene stays loaded.
    BotScript* squad = nullptr;
};

}  // namespace escort::test

#include "dome/SpawnObjects.h"

#include "engine/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<SpawnObjects>("SpawnObjects");

// Heights and lanes that fit the dome level's road.
constexpr float kBuildingY = -21.83f;
constexpr float kPersonY = -20.87769f;
constexpr float kPickupY0 = -21.384f;
constexpr float kPickupY1 = -21.184f;
constexpr float kLane1BuildingX = 3.5f;
constexpr float kLane1PersonX = 3.91f;
constexpr float kLane2BuildingX = -3.6f;
constexpr float kLane2PersonX = -4.28f;
constexpr float kRowGap = 30.0f;
}  // namespace

void SpawnObjects::describe(TypeBuilder<SpawnObjects>& t)
{
    t.field("town", &SpawnObjects::town)
        .field("town1", &SpawnObjects::town1)
        .field("town2", &SpawnObjects::town2)
        .field("tower", &SpawnObjects::tower)
        .field("chelik", &SpawnObjects::chelik)
        .field("dom", &SpawnObjects::dom)
        .field("dom2", &SpawnObjects::dom2)
        .field("field", &SpawnObjects::field)
        .field("patron", &SpawnObjects::patron)
        .field("townObject", &SpawnObjects::townObject)
        .field("patronObject", &SpawnObjects::patronObject)
        .field("okr", &SpawnObjects::okr)
        .field("x", &SpawnObjects::x)
        .field("xx", &SpawnObjects::xx)
        .field("xxx", &SpawnObjects::xxx)
        .field("xRand", &SpawnObjects::xRand)
        .field("xxRand", &SpawnObjects::xxRand)
        .field("xxxRand", &SpawnObjects::xxxRand)
        .field("y", &SpawnObjects::y)
        .field("x1", &SpawnObjects::x1)
        .field("dom3", &SpawnObjects::dom3)
        .field("y1", &SpawnObjects::y1)
        .field("spw", &SpawnObjects::spw)
        .field("spw2", &SpawnObjects::spw2)
        .field("spw3", &SpawnObjects::spw3)
        .field("yrovn", &SpawnObjects::yrovn);
}

// The draws come in a fixed order (3 starts, the variant, 18 for the building rows, 21 for the
// pickup lanes), so a seed lays out the same level every time.
void SpawnObjects::onFirstFrame()
{
    Random& random = engine().random();
    xRand = static_cast<float>(random.range(-60, -50));
    xxRand = static_cast<float>(random.range(-60, -50));
    xxxRand = static_cast<float>(random.range(-60, -50));
    yrovn = random.range(0, 3);
    x1 = -75.0f;
    y1 = -4.0f;
    x = xRand;
    xx = xxRand;
    xxx = xxxRand;
    if (yrovn == 0 || yrovn == 1) okr->setActive(true);

    for (int row = 0; row < 6; ++row) buildingRow();
    for (int row = 0; row < 7; ++row) pickupRow();
}

void SpawnObjects::buildingRow()
{
    Random& random = engine().random();
    spw = random.range(0, 4);
    spw2 = random.range(0, 4);
    spw3 = random.range(0, 4);

    // Buildings of the three lanes first, then the people of draw 2, then those of draw 3.
    if (spw <= 1) place(at(tower, 0), {kLane1BuildingX, kBuildingY, x});
    if (spw2 <= 1) place(at(tower, 0), {kLane2BuildingX, kBuildingY, xx});
    if (spw3 <= 1) place(at(tower, 0), {0.0f, kBuildingY, xxx});
    // Lane 2 has the two people the other way round.
    if (spw == 2) place(at(chelik, 0), {kLane1PersonX, kPersonY, x});
    if (spw2 == 2) place(at(chelik, 1), {kLane2PersonX, kPersonY, xx});
    if (spw3 == 2) place(at(chelik, 0), {0.0f, kPersonY, xxx});
    if (spw == 3) place(at(chelik, 1), {kLane1PersonX, kPersonY, x});
    if (spw2 == 3) place(at(chelik, 0), {kLane2PersonX, kPersonY, xx});
    if (spw3 == 3) place(at(chelik, 1), {0.0f, kPersonY, xxx});

    x += kRowGap;
    xx += kRowGap;
    xxx += kRowGap;
}

void SpawnObjects::pickupRow()
{
    Random& random = engine().random();
    for (int lane = 0; lane < 3; ++lane) {
        spw = random.range(0, 5);
        if (spw == 1) {
            for (const float along : {0.0f, 2.0f, 4.0f}) place(at(field, 1), {y1, kPickupY1, x1 + along});
        } else if (spw == 0) {
            for (const float along : {0.0f, 2.0f, 4.0f}) place(at(field, 0), {y1, kPickupY0, x1 + along});
        }
        y1 += 4.0f;
    }
    y1 = -4.0f;
    x1 += kRowGap;
}

// The clone keeps the template's rotation, scale and switched-on state, at the root.
void SpawnObjects::place(const ObjectRef& original, Vec3 where)
{
    SceneObject& clone = engine().clone(*original);
    clone.setPosition(where);
    townObject = clone;
}

}  // namespace escort

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// Lays out the dome level afresh at each load: six rows of buildings and people in three lanes
// and seven rows of pickup lines, 30 units apart along the road, and the surroundings on two
// of the three level variants. It acts once, in its first-frame hook.
class SpawnObjects final : public Behaviour {
public:
    std::vector<ObjectRef> town;
    std::vector<ObjectRef> town1;
    std::vector<ObjectRef> town2;
    std::vector<ObjectRef> tower;  // entry 0: the building
    std::vector<ObjectRef> chelik;  // entries 0 and 1: the people
    std::vector<ObjectRef> dom;
    std::vector<ObjectRef> dom2;
    std::vector<ObjectRef> field;  // entries 0 and 1: the pickups
    std::vector<ObjectRef> patron;
    ObjectRef townObject;  // the clone made last
    ObjectRef patronObject;
    ObjectRef okr;  // the surroundings
    float x = 0.0f;  // Z of the current building row, lane 1
    float xx = 0.0f;  // lane 2
    float xxx = 0.0f;  // lane 3
    float xRand = 0.0f;
    float xxRand = 0.0f;
    float xxxRand = 0.0f;
    float y = 0.0f;
    float x1 = 0.0f;  // Z of the current pickup row
    float dom3 = 0.0f;
    float y1 = 0.0f;  // X of the current pickup lane
    std::int32_t spw = 0;
    std::int32_t spw2 = 0;
    std::int32_t spw3 = 0;
    std::int32_t yrovn = 0;  // level variant

    static void describe(TypeBuilder<SpawnObjects>& t);

    void onFirstFrame() override;
    void onFrameTick() override { }

private:
    void buildingRow();
    void pickupRow();
    void place(const ObjectRef& original, Vec3 where);
};

}  // namespace escort

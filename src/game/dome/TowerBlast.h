#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"

namespace escort {

// The blast of a tower, on the blast effect's object: when the tower switches it on, it throws
// the loosened pieces over, as if the whole tower had begun to tip about its foot away from the
// dome, and spreads them a little from its middle. Without it the pieces, stacked exactly,
// would only settle where they stand.
class TowerBlast final : public Behaviour {
public:
    std::vector<Ref<RigidBody>> pieces;
    Vec3 fall{0.0f, 0.0f, 1.0f};  // the way the tower falls, in the tower's own axes
    float tip = 0.0f;  // radians a second the tower starts to turn about its foot
    float spread = 0.0f;  // units a second outward from the tower's middle
    float kick = 0.0f;  // how hard the blast shakes the camera (run/CameraKick.h), world units

    static void describe(TypeBuilder<TowerBlast>& t);

    void onFirstFrame() override;
};

}  // namespace escort

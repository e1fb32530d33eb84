#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Widgets.h"

namespace escort {

// The runner's layouts go by cycle number, 1 to 10, and then round again.
inline constexpr std::int32_t kLastCycle = 10;

// The hero of the runner level. Holds the level still until the start control is pressed,
// then runs forward at a steady speed while the finger steers him sideways, kept between the
// side limits. Also loads the runner's level counters, shows the level, switches on the layout
// of the current cycle, fills the progress bar and reports the level start.
class MyHero final : public Behaviour {
public:
    Vec3 moveVecHero{0.0f, 0.0f, 1.0f};
    float speedHero = 0.0f;
    Ref<RigidBody> rb;
    Vec3 toDirect{0.0f};
    Vec3 lastMousePos{0.0f};
    float speedSide = 0.0f;
    float wallDistLeft = 0.0f;
    float wallDistRight = 0.0f;
    ObjectRef _play;
    ObjectRef per;
    std::vector<ObjectRef> levelNumObj;
    Ref<FillImage> bar;
    float fill = 0.0f;
    Ref<TextLabel> levelText;
    std::int32_t level = 0;
    std::int32_t levelNum = 0;

    static void describe(TypeBuilder<MyHero>& t);

    void onFirstFrame() override;
    void onPhysicsTick() override;
    void onLateTick() override;

    void onClick();
    void StopOnSides();
};

}  // namespace escort

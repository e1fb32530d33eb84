#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// Where and when the finish menu shows one item of the result screen. The menu reads these
// from the template, never from the clone.
class FINISH_MENU_OBJECT final : public Component {
public:
    Vec3 position{0.0f, 0.0f, 0.0f};
    Vec3 rotation{0.0f, 0.0f, 0.0f};  // Euler angles in degrees
    Vec3 size{120.0f, 100.0f, 1.0f};
    float delay = 0.0f;
    std::int32_t sorting_order = 0;
    std::string message;
    SoundName sound;  // as it pops in

    static void describe(TypeBuilder<FINISH_MENU_OBJECT>& t);
};

}  // namespace escort

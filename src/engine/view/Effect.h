#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A short visual effect that plays each time its object is switched on: "flash" (a muzzle
// flash), "hit" (sparks), "blast" (an explosion), "fireworks", "sparkle" (a pickup taken),
// "smoke". `age` counts scaled seconds since it was last switched on; drawing reads it.
class Effect final : public Behaviour {
public:
    std::string kind = "hit";
    Color color{1.0f, 0.85f, 0.3f, 1.0f};
    float size = 1.0f;
    float duration = 0.6f;  // seconds; 0 plays for as long as the object is on
    float age = 0.0f;

    static void describe(TypeBuilder<Effect>& t)
    {
        t.field("kind", &Effect::kind)
            .field("color", &Effect::color)
            .field("size", &Effect::size)
            .field("duration", &Effect::duration);
    }

    void onFrameTick() override;
    bool playing() const noexcept { return duration <= 0.0f || age < duration; }

private:
    std::uint64_t lastFrame_ = ~std::uint64_t(0);
};

}  // namespace escort

#pragma once
// The short effects the game switches on, as particles of the primitive shapes: a muzzle flash,
// sparks where a bullet hits, a blast, fireworks, the glitter of a pickup taken, a puff of
// smoke. Each is a pure function of its age, so a frame can be drawn at any moment.

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"

namespace escort::render {

enum class EffectKind : std::uint8_t { Flash, Hit, Blast, Fireworks, Sparkle, Smoke };

// "flash", "hit", "blast", "fireworks", "sparkle", "smoke"; anything else reads as "hit".
EffectKind effectKindNamed(std::string_view name);

// How long one play lasts when the effect is on for good (duration 0): it plays again and
// again at this pace.
float effectCycleSeconds(EffectKind kind);

struct EffectLook {
    EffectKind kind = EffectKind::Hit;
    glm::vec4 colour{1.0f};
    float size = 1.0f;  // the effect's reach, in its object's units
    float age = 0.0f;  // seconds since it was switched on
    float duration = 0.6f;  // a play is stretched over this; 0 repeats it for good
    std::uint32_t seed = 0;  // tells two effects of one kind apart
};

// Appends the particles of the effect at its age, placed by `where`. Nothing once a play with
// a duration is over.
void buildEffect(const EffectLook& look, const glm::mat4& where, std::vector<MeshInstance>& out);

}  // namespace escort::render

// The clips of the mob's signs, played by an AnimationPlayer on the sign: "zlo", the angry
// sign, pops up and shakes with rage, puffing steam; "plach", the crying sign, pops up and
// sways, dropping tears.

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ClipTable.h"

namespace escort::look {

namespace {

using render::MeshInstance;
using render::MeshKind;

constexpr float kTau = 6.28318531f;
constexpr float kPopSeconds = 0.25f;

// Grows from nothing past its size and settles back: the sign pops up.
float popScale(float time)
{
    const float t = std::clamp(time / kPopSeconds, 0.0f, 1.0f);
    const float back = 2.2f;
    const float u = t - 1.0f;
    return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
}

glm::mat4 posed(float lift, float tiltDegrees, glm::vec3 scale)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, lift, 0.0f));
    m = glm::rotate(m, glm::radians(tiltDegrees), glm::vec3(0, 0, 1));
    return glm::scale(m, scale);
}

void drop(std::vector<MeshInstance>& out, const glm::mat4& where, glm::vec3 at, glm::vec3 size, glm::vec4 colour)
{
    out.push_back({MeshKind::Sphere, where * glm::scale(glm::translate(glm::mat4(1.0f), at), size), colour, false});
}

glm::mat4 zloPose(float time)
{
    const float pop = popScale(time);
    const float shake = 9.0f * std::sin(kTau * 6.5f * time);
    const float throb = 1.0f + 0.08f * std::abs(std::sin(kTau * 2.2f * time));
    return posed(0.08f * std::abs(std::sin(kTau * 2.2f * time)), shake, glm::vec3(pop * throb));
}

// Steam puffs off both sides of the head, one after the other.
void steam(float time, const glm::mat4& where, std::vector<MeshInstance>& out)
{
    if (time < kPopSeconds) return;
    for (int side = -1; side <= 1; side += 2) {
        const float t = std::fmod(time * 1.6f + (side > 0 ? 0.5f : 0.0f), 1.0f);
        const glm::vec3 at{float(side) * (0.45f + 0.25f * t), 0.35f + 0.45f * t, 0.0f};
        drop(out, where, at, glm::vec3(0.22f * std::sin(3.14159f * t)), {1.0f, 1.0f, 1.0f, 1.0f});
    }
}

glm::mat4 plachPose(float time)
{
    const float pop = popScale(time);
    const float sway = 7.0f * std::sin(kTau * 1.1f * time);
    const float sob = 1.0f - 0.05f * std::abs(std::sin(kTau * 2.0f * time));
    return posed(-0.05f * std::abs(std::sin(kTau * 2.0f * time)), sway, glm::vec3(pop, pop * sob, pop));
}

// Tears run from both eyes and fall.
void tears(float time, const glm::mat4& where, std::vector<MeshInstance>& out)
{
    if (time < kPopSeconds) return;
    for (int side = -1; side <= 1; side += 2) {
        const float t = std::fmod(time * 1.3f + (side > 0 ? 0.45f : 0.0f), 1.0f);
        const glm::vec3 at{float(side) * 0.22f, 0.05f - 0.9f * t * t, 0.15f};
        const float size = 0.13f * std::min(1.0f, t * 5.0f);
        drop(out, where, at, {size * 0.8f, size * 1.25f, size * 0.8f}, {0.45f, 0.75f, 1.0f, 1.0f});
    }
}

const bool registered =
    render::registerClip({"zlo", &zloPose, &steam}) && render::registerClip({"plach", &plachPose, &tears});

}  // namespace

}  // namespace escort::look

/*
 * Draws each effect as a set of primitive shapes computed afresh from its age, with no particle
 * state kept between frames. buildEffect turns the age into a progress u from 0 to 1 and picks a
 * seed, then hands both to the function for the kind, though the flash takes no seed. Those
 * functions place shapes in the effect's own space through an Emitter, which applies the object's
 * matrix and appends to the caller's list. Randomness comes from hashing the seed with a particle
 * index, so a particle keeps its direction and speed from one frame to the next.
 */
#include "engine/render/EffectModel.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace escort::render {

namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

constexpr float kTau = 6.28318531f;

// A well-mixed number in [0, 1) for particle `i` of an effect: the same every frame.
float random01(std::uint32_t seed, std::uint32_t i)
{
    // Unsigned arithmetic wraps by definition, so any seed and index are fine here. Signed
    // integers would make the overflow undefined.
    std::uint32_t x = seed * 0x9E3779B9u ^ (i + 0x7F4A7C15u) * 0x85EBCA6Bu;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result stays just below
    // 1. Converting all 32 bits could round up to 1.
    return float(x >> 8) / float(1u << 24);
}

// A direction over the upper half of a sphere, leaning outwards.
vec3 outwards(std::uint32_t seed, std::uint32_t i, float rise)
{
    // Each particle owns the indices i * 3 and i * 3 + 1, so its angle and its rise are drawn
    // independently. A rise of 0 gives a level direction, as the smoke uses for its drift.
    const float a = kTau * random01(seed, i * 3u);
    const float up = rise * (0.2f + 0.8f * random01(seed, i * 3u + 1u));
    return glm::normalize(vec3(std::cos(a), up, std::sin(a)));
}

// A direction anywhere on the sphere.
vec3 anywhere(std::uint32_t seed, std::uint32_t i)
{
    const float a = kTau * random01(seed, i * 5u + 11u);
    // Height is drawn evenly from -1 to 1 and the circle's radius follows from it, which spreads
    // directions evenly over the sphere. Drawing two angles instead would crowd them at the poles.
    const float z = 2.0f * random01(seed, i * 5u + 12u) - 1.0f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), z, r * std::sin(a)};
}

// Fast at first, slowing to a stop: t = 0.5 has already covered 0.75 of the way.
float easeOut(float t)
{
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Mixes the colour only; alpha stays, so a fading effect fades its highlights too.
vec4 lighter(vec4 c, float towardsWhite)
{
    return {glm::mix(vec3(c), vec3(1.0f), towardsWhite), c.w};
}

// Keeps references to the matrix and the list, so both must outlive it. The glow set last applies
// to every later shape until it is changed, which makes the order of calls in an effect matter.
class Emitter {
public:
    Emitter(const mat4& where, std::vector<MeshInstance>& out) : where_(where), out_(out) { }

    // How much what comes next shines by itself rather than being lit: sparks and flames glow,
    // smoke and debris do not.
    void glowing(float glow) { glow_ = glow; }

    void ball(vec3 at, float diameter, vec4 colour)
    {
        if (diameter <= 0.0f || colour.w <= 0.0f) return;
        add(MeshKind::Sphere, glm::scale(glm::translate(mat4(1.0f), at), vec3(diameter)), colour);
    }

    // A spark stretched along the way it flies.
    void streak(vec3 at, vec3 direction, float length, float width, vec4 colour)
    {
        if (length <= 0.0f || width <= 0.0f) return;
        // Builds a frame whose y axis is the flight direction, since a capsule lies along y. The
        // direction may have any length but zero.
        const vec3 up = glm::normalize(direction);
        // The helper must not be nearly parallel to the direction, or the cross product shrinks
        // towards zero and cannot be normalised.
        const vec3 helper = std::abs(up.y) < 0.95f ? vec3(0, 1, 0) : vec3(1, 0, 0);
        const vec3 side = glm::normalize(glm::cross(helper, up));
        const vec3 third = glm::cross(up, side);
        mat4 m(1.0f);
        m[0] = glm::vec4(side * width, 0.0f);
        // A capsule is 2 high, so half the length is the right scale; its diameter is 1, so the
        // width goes in unchanged.
        m[1] = glm::vec4(up * (length * 0.5f), 0.0f);
        m[2] = glm::vec4(third * width, 0.0f);
        m[3] = glm::vec4(at, 1.0f);
        add(MeshKind::Capsule, m, colour);
    }

    void chip(vec3 at, float size, float spinDegrees, vec3 axis, vec4 colour)
    {
        if (size <= 0.0f) return;
        mat4 m = glm::rotate(glm::translate(mat4(1.0f), at), glm::radians(spinDegrees), glm::normalize(axis));
        add(MeshKind::Box, glm::scale(m, vec3(size)), colour);
    }

    // A flat ring of light spreading over the ground.
    void ring(vec3 at, float diameter, vec4 colour)
    {
        if (diameter <= 0.0f || colour.w <= 0.0f) return;
        // The cylinder is 2 high, so the disc ends up 0.02 of its diameter thick.
        add(MeshKind::Cylinder, glm::scale(glm::translate(mat4(1.0f), at), vec3(diameter, 0.01f * diameter, diameter)),
            colour);
    }

private:
    void add(MeshKind kind, const mat4& local, vec4 colour)
    {
        out_.push_back({kind, where_ * local, colour, false, glow_});
    }

    const mat4& where_;
    std::vector<MeshInstance>& out_;
    float glow_ = 1.0f;
};

void flash(Emitter& e, float u, float s, vec4 c)
{
    // A burst of light out of the muzzle, along the object's +z: big enough to read from afar.
    const float f = 1.0f - u;
    // The square root keeps the ball large for longer than the streaks: at u = 0.75 it still has
    // half its diameter while they are down to a quarter.
    e.ball({0.0f, 0.0f, 0.2f * s}, s * 0.8f * std::sqrt(f), lighter(c, 0.6f));
    e.streak({0.0f, 0.0f, 0.6f * s * (0.5f + 0.5f * f)}, {0, 0, 1}, s * 1.3f * f, s * 0.24f * f, lighter(c, 0.3f));
    for (int i = 0; i < 4; ++i) {
        const float a = kTau * (float(i) + 0.5f) / 4.0f;
        // Four side flames at 45, 135, 225 and 315 degrees around the barrel, each leaning about
        // 40 degrees off +z.
        const vec3 d = glm::normalize(vec3(std::cos(a), std::sin(a), 1.2f));
        e.streak(d * (0.35f * s), d, s * 0.6f * f, s * 0.1f * f, c);
    }
}

void hit(Emitter& e, float u, float s, vec4 c, std::uint32_t seed)
{
    const float reach = easeOut(u);
    for (std::uint32_t i = 0; i < 10; ++i) {
        const vec3 d = anywhere(seed, i);
        // The offset of 40 takes the speed from other indices than the ones this loop uses for
        // directions. At u = 0.5 the reach is 0.75, so sparks sit between about 0.47 and 0.88 of
        // the size from the centre.
        const float speed = 0.7f + 0.6f * random01(seed, i + 40u);
        e.streak(d * (s * 0.9f * speed * reach), d, s * 0.32f * (1.0f - u), s * 0.1f * (1.0f - u),
            i % 3 == 0 ? lighter(c, 0.6f) : c);
    }
    e.ball({}, s * 0.5f * (1.0f - u) * (1.0f - u), lighter(c, 0.8f));
    e.ring({}, s * (0.3f + 1.6f * reach), {c.x, c.y, c.z, 0.55f * (1.0f - u) * c.w});
}

void blast(Emitter& e, float u, float s, vec4 c, std::uint32_t seed)
{
    // Fire balls burst out hot and shrink as they cool, from yellow-white through the blast's
    // colour to a deep red; dark smoke rises after them.
    const vec4 hot{glm::mix(vec3(c), vec3(1.0f, 0.95f, 0.75f), 0.6f), c.w};
    const vec4 ember{vec3(c) * vec3(0.85f, 0.35f, 0.25f), c.w};
    for (std::uint32_t i = 0; i < 12; ++i) {
        const vec3 d = outwards(seed, i, 1.0f);
        const float start = 0.12f * random01(seed, i + 60u);
        // Balls start up to 0.12 apart but all end at u = 0.75. One starting at 0.06 is halfway, t
        // = 0.5, at u = 0.405.
        const float t = std::clamp((u - start) / (0.75f - start), 0.0f, 1.0f);
        if (t <= 0.0f || t >= 1.0f) continue;
        const float reach = s * (0.35f + 0.45f * random01(seed, i + 65u));
        const vec3 at = d * (reach * easeOut(t)) + vec3(0.0f, s * 0.35f * t, 0.0f);
        // The last factor swells the ball to full size in the first eighth of its life, so that it
        // does not pop in; the square root then shrinks it to nothing at t = 1.
        const float grow =
            s * (0.32f + 0.18f * random01(seed, i + 70u)) * std::sqrt(1.0f - t) * std::min(1.0f, t * 8.0f);
        // Both halves meet at the plain colour at t = 0.35, so there is no jump between them.
        const vec4 colour = t < 0.35f ? glm::mix(hot, c, t / 0.35f) : glm::mix(c, ember, (t - 0.35f) / 0.65f);
        e.glowing(1.0f - 0.5f * t);
        e.ball(at, grow, colour);
    }
    // Soot and the debris after it are lit like ordinary objects; glow goes back on below for the
    // flash and the ring.
    e.glowing(0.0f);
    const vec4 soot{0.74f, 0.72f, 0.70f, c.w};
    for (std::uint32_t i = 0; i < 3; ++i) {
        // Puffs begin at u = 0.35, 0.41 and 0.47, and the sine below swells each from nothing and
        // closes it again.
        const float t = std::clamp((u - 0.35f - 0.06f * float(i)) / 0.55f, 0.0f, 1.0f);
        if (t <= 0.0f || t >= 1.0f) continue;
        const vec3 drift = outwards(seed, i + 90u, 0.0f) * (s * 0.35f);
        e.ball(drift + vec3(0.0f, s * (0.3f + 0.8f * t), 0.0f), s * 0.22f * std::sin(3.14159f * t), soot);
    }
    // Debris thrown up and falling back.
    for (std::uint32_t i = 0; i < 8; ++i) {
        const vec3 d = outwards(seed, i + 20u, 1.6f);
        const float speed = s * (1.6f + 1.2f * random01(seed, i + 80u));
        // Thrown upwards at a steady speed against a pull that grows with u squared. With d.y =
        // 0.5 and a speed of 2.2 sizes, a chip is back at its starting height at about u = 0.48.
        const vec3 at =
            vec3(d.x, 0.0f, d.z) * (speed * u) + vec3(0.0f, d.y * speed * 1.4f * u - 3.2f * s * u * u, 0.0f);
        if (at.y < -0.05f * s) continue;
        // The axis cannot be zero, which would break its normalising: d has length 1 and the
        // offset only 0.3.
        e.chip(at, s * 0.12f * (1.0f - 0.5f * u), 540.0f * u + 60.0f * float(i), d + vec3(0.3f, 0.0f, 0.0f),
            i % 2 == 0 ? vec4(0.3f, 0.28f, 0.28f, c.w) : ember);
    }
    e.glowing(1.0f);
    // Gone by u = 1/6; the max keeps the diameter from turning negative afterwards.
    e.ball({}, s * 0.9f * std::max(0.0f, 1.0f - u * 6.0f), hot);  // the first instant's flash
    e.ring({0.0f, 0.02f * s, 0.0f}, s * (0.5f + 2.0f * easeOut(u)),
        {1.0f, 0.9f, 0.7f, 0.3f * (1.0f - u) * (1.0f - u) * c.w});
}

void fireworks(Emitter& e, float u, float s, vec4 c, std::uint32_t seed)
{
    static const vec3 palette[] = {
        {1.0f, 0.82f, 0.2f}, {1.0f, 0.35f, 0.55f}, {0.3f, 0.85f, 1.0f}, {0.45f, 1.0f, 0.45f}, {0.75f, 0.5f, 1.0f}};
    for (std::uint32_t rocket = 0; rocket < 3; ++rocket) {
        const float start = 0.22f * float(rocket);
        // Rockets leave at u = 0, 0.22 and 0.44, and each life spans 0.78 of the play, so the
        // second one finishes exactly as the play does.
        const float life = (u - start) / 0.78f;
        if (life <= 0.0f || life >= 1.0f) continue;
        const vec3 top{s * (random01(seed, rocket) * 2.0f - 1.0f), s * (2.0f + random01(seed, rocket + 9u)),
            s * 0.4f * (random01(seed, rocket + 17u) - 0.5f)};
        // Three neighbouring palette entries, so the rockets of one play differ in colour; the
        // effect's own colour tints each by a quarter.
        const vec4 tint{glm::mix(palette[(seed + rocket) % 5], vec3(c), 0.25f), c.w};
        // The first 0.3 of a life is the climb from the origin to the top, with a tail below; the
        // rest is the burst.
        if (life < 0.3f) {
            const float climb = easeOut(life / 0.3f);
            e.ball(top * climb, s * 0.1f, lighter(tint, 0.7f));
            e.streak(top * climb - vec3(0.0f, s * 0.25f, 0.0f), {0, 1, 0}, s * 0.4f, s * 0.03f, lighter(tint, 0.4f));
            continue;
        }
        const float b = (life - 0.3f) / 0.7f;
        const float spread = s * 1.1f * easeOut(b);
        for (std::uint32_t i = 0; i < 16; ++i) {
            // A separate seed for each rocket, or all three bursts would have the same shape.
            const vec3 d = anywhere(seed + rocket * 131u, i);
            // Sparks sag with the square of the burst's time, by half the size at its end.
            const vec3 at = top + d * spread - vec3(0.0f, s * 0.5f * b * b, 0.0f);
            e.streak(at, d, s * 0.26f * (1.0f - b), s * 0.09f * (1.0f - b), i % 4 == 0 ? lighter(tint, 0.6f) : tint);
        }
        e.ball(top, s * 0.5f * (1.0f - b) * (1.0f - b), lighter(tint, 0.85f));
    }
}

void sparkle(Emitter& e, float u, float s, vec4 c, std::uint32_t seed)
{
    for (std::uint32_t i = 0; i < 10; ++i) {
        // Ten chips spaced 36 degrees apart, each shifted by up to one radian, circling about a
        // third of a turn over the play.
        const float a = kTau * (float(i) / 10.0f + 0.35f * u) + random01(seed, i);
        const float r = s * (0.25f + 0.55f * easeOut(u)) * (0.7f + 0.3f * random01(seed, i + 30u));
        const vec3 at{
            r * std::cos(a), s * (0.2f + 1.3f * u * (0.6f + 0.4f * random01(seed, i + 50u))), r * std::sin(a)};
        // Swings between 0.2 and 1 three times in a play, each chip at its own phase, and never
        // reaches zero.
        const float twinkle = 0.6f + 0.4f * std::sin(kTau * (u * 3.0f + random01(seed, i + 70u)));
        e.chip(at, s * 0.16f * (1.0f - u) * twinkle, 45.0f + 360.0f * u, {0.2f, 1.0f, 0.5f},
            i % 2 == 0 ? lighter(c, 0.7f) : c);
    }
    e.ring({0.0f, 0.05f * s, 0.0f}, s * (0.4f + 1.6f * easeOut(u)), {c.x, c.y, c.z, 0.5f * (1.0f - u) * c.w});
}

void smoke(Emitter& e, float u, float s, vec4 c, std::uint32_t seed)
{
    e.glowing(0.0f);
    for (std::uint32_t i = 0; i < 6; ++i) {
        const float start = 0.08f * float(i);
        // Puffs start 0.08 apart and all end at u = 1, so later ones run faster: the sixth starts
        // at 0.4 and is halfway at u = 0.7.
        const float t = std::clamp((u - start) / (1.0f - start), 0.0f, 1.0f);
        if (t <= 0.0f) continue;
        const vec3 drift = outwards(seed, i, 0.0f) * (s * 0.35f * t);
        const vec3 at = drift + vec3(0.0f, s * 1.4f * t, 0.0f);
        // The square root puts the sine's peak at t = 0.25, so a puff swells quickly and thins
        // slowly.
        e.ball(at, s * (0.35f + 0.5f * t) * std::sin(3.14159f * std::sqrt(t)), lighter(c, 0.15f * float(i % 3)));
    }
}

}  // namespace

EffectKind effectKindNamed(std::string_view name)
{
    if (name == "flash") return EffectKind::Flash;
    if (name == "blast") return EffectKind::Blast;
    if (name == "fireworks") return EffectKind::Fireworks;
    if (name == "sparkle") return EffectKind::Sparkle;
    if (name == "smoke") return EffectKind::Smoke;
    return EffectKind::Hit;
}

// Each value must stay above zero, since buildEffect divides by it.
float effectCycleSeconds(EffectKind kind)
{
    switch (kind) {
    case EffectKind::Flash:
        return 0.12f;
    case EffectKind::Hit:
        return 0.5f;
    case EffectKind::Blast:
        return 1.2f;
    case EffectKind::Fireworks:
        return 2.4f;
    case EffectKind::Sparkle:
        return 0.8f;
    case EffectKind::Smoke:
        return 1.6f;
    }
    return 1.0f;
}

void buildEffect(const EffectLook& look, const glm::mat4& where, std::vector<MeshInstance>& out)
{
    float u = 0.0f;
    if (look.duration > 0.0f) {
        if (look.age >= look.duration) return;
        u = look.age / look.duration;
    } else {
        const float cycle = effectCycleSeconds(look.kind);
        // An endless hit of age 1.3 with its cycle of 0.5 is 0.3 into its third play, so u = 0.6.
        // The seed below then gains 2 * 977.
        u = std::fmod(look.age, cycle) / cycle;
    }
    u = std::clamp(u, 0.0f, 1.0f);
    // Each repeat of an endless effect looks a little different.
    const std::uint32_t seed =
        look.seed + (look.duration > 0.0f ? 0u : 977u * std::uint32_t(look.age / effectCycleSeconds(look.kind)));
    Emitter e(where, out);
    switch (look.kind) {
    case EffectKind::Flash:
        flash(e, u, look.size, look.colour);
        break;
    case EffectKind::Hit:
        hit(e, u, look.size, look.colour, seed);
        break;
    case EffectKind::Blast:
        blast(e, u, look.size, look.colour, seed);
        break;
    case EffectKind::Fireworks:
        fireworks(e, u, look.size, look.colour, seed);
        break;
    case EffectKind::Sparkle:
        sparkle(e, u, look.size, look.colour, seed);
        break;
    case EffectKind::Smoke:
        smoke(e, u, look.size, look.colour, seed);
        break;
    }
}

}  // namespace escort::render

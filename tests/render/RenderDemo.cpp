/*
 * Lays out a fixed road scene and HUD as a draw list, and can draw it once in a headless window
 * and save the picture. buildDemoScene resets the caller's list, then world sets camera and light
 * and appends meshes, and hud fills one canvas; since meshes are appended, the reset must come
 * first. Small helpers turn positions, sizes and angles into model matrices. The road runs along
 * +z with y up, while the HUD measures from the middle of the canvas, also y up. Nothing depends
 * on time or chance, so the layout changes with the framebuffer size alone.
 */
#include "RenderDemo.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Window.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Renderer.h"

namespace escort::render::testing {
namespace {

using glm::vec3;
using glm::vec4;

// The matrices act on a vertex from right to left: scale, yaw about y, then the move. The scale
// therefore follows the mesh's own axes, and the position is neither turned nor stretched.
glm::mat4 place(vec3 position, vec3 scale, float yawDegrees = 0.0f)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), vec3(0, 1, 0));
    return glm::scale(m, scale);
}

void add(DrawList& frame, MeshKind kind, const glm::mat4& model, vec4 colour, bool shadow = true)
{
    frame.meshes.push_back({kind, model, colour, shadow});
}

// A little toy person: a capsule body, a round head, a pair of eyes looking down the road.
void person(DrawList& frame, vec3 feet, vec4 body, float size = 1.0f, float yaw = 0.0f)
{
    // Offsets are multiplied by size along with the scales, so a figure grows from its feet: at
    // size 1.25 the head's centre is 1.22 * 1.25 = 1.525 above them.
    add(frame, MeshKind::Capsule, place(feet + vec3(0, 0.55f, 0) * size, vec3(0.55f, 0.38f, 0.55f) * size, yaw), body);
    add(frame, MeshKind::Sphere, place(feet + vec3(0, 1.22f, 0) * size, vec3(0.62f) * size),
        vec4(1.0f, 0.84f, 0.68f, 1.0f));
    // Yaw 0 faces +z and 180 faces -z, matching the turn place gives the body. The side vector is
    // forward turned a quarter in the ground plane, (1, 0, 0) at yaw 0.
    const vec3 forward{std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw))};
    const vec3 side{forward.z, 0.0f, -forward.x};
    for (const float s : {-1.0f, 1.0f}) {
        add(frame, MeshKind::Sphere,
            place(feet + (vec3(0, 1.28f, 0) + forward * 0.27f + side * (0.11f * s)) * size, vec3(0.09f) * size),
            vec4(0.12f, 0.12f, 0.2f, 1.0f), false);
    }
    // A helmet in the team colour, a shade darker than the body, pushed back off the face.
    add(frame, MeshKind::Sphere,
        place(feet + (vec3(0, 1.36f, 0) - forward * 0.07f) * size, vec3(0.66f, 0.42f, 0.66f) * size),
        vec4(glm::vec3(body) * 0.85f, 1.0f), false);
}

void tree(DrawList& frame, vec3 base, float size)
{
    add(frame, MeshKind::Cylinder, place(base + vec3(0, 0.6f, 0) * size, vec3(0.35f, 0.6f, 0.35f) * size),
        vec4(0.55f, 0.36f, 0.22f, 1.0f));
    add(frame, MeshKind::Sphere, place(base + vec3(0, 1.9f, 0) * size, vec3(1.8f) * size),
        vec4(0.30f, 0.78f, 0.35f, 1.0f));
    add(frame, MeshKind::Sphere, place(base + vec3(0.3f, 2.6f, -0.1f) * size, vec3(1.1f) * size),
        vec4(0.40f, 0.86f, 0.42f, 1.0f));
}

void coin3d(DrawList& frame, vec3 centre, float spin)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), centre);
    // The tip of 90 degrees about x stands the flat disc on its edge, and the spin about y then
    // turns its face. With the two swapped, the spin would run about the disc's own axis and
    // hardly show.
    m = glm::rotate(m, glm::radians(spin), vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(90.0f), vec3(1, 0, 0));
    add(frame, MeshKind::Cylinder, glm::scale(m, vec3(0.7f, 0.06f, 0.7f)), vec4(1.0f, 0.76f, 0.12f, 1.0f));
}

void world(DrawList& frame)
{
    frame.camera.position = vec3(0.0f, 10.5f, -9.5f);
    // The look direction must be of unit length. From y 10.5 it drops 0.62 per unit of z, so the
    // middle of the view meets the ground near z = -9.5 + 10.5 / 0.62 = 7.4, between the squad and
    // the enemies.
    frame.camera.rotation = glm::quatLookAtLH(glm::normalize(vec3(0.0f, -0.62f, 1.0f)), vec3(0, 1, 0));
    frame.camera.verticalFovDegrees = 50.0f;
    frame.camera.clearColour = vec4(0.56f, 0.83f, 0.98f, 1.0f);
    frame.camera.fogStart = 35.0f;
    frame.camera.fogEnd = 90.0f;
    frame.light.direction = vec3(0.45f, -1.0f, 0.35f);
    frame.shadows.height = 0.0f;

    // The grass lies 0.02 below the road's top face, which is at -0.1 + 0.2 / 2 = 0; at equal
    // height the two would compete for the same depth.
    add(frame, MeshKind::Plane, place(vec3(0, -0.02f, 40), vec3(200, 1, 200)), vec4(0.52f, 0.82f, 0.38f, 1.0f), false);
    add(frame, MeshKind::Box, place(vec3(0, -0.1f, 40), vec3(8.0f, 0.2f, 160)), vec4(0.95f, 0.86f, 0.68f, 1.0f), false);
    for (const float side : {-1.0f, 1.0f}) {
        add(frame, MeshKind::Box, place(vec3(side * 4.15f, 0.05f, 40), vec3(0.4f, 0.3f, 160)),
            vec4(1.0f, 0.97f, 0.92f, 1.0f), false);
    }
    for (int i = 0; i < 14; ++i) {
        add(frame, MeshKind::Box, place(vec3(0, 0.01f, -6.0f + i * 5.0f), vec3(0.3f, 0.02f, 2.0f)), vec4(1, 1, 1, 1),
            false);
    }

    // The squad in a ring round the VIP, all under the dome.
    const vec3 squadCentre{0.0f, 0.0f, 4.0f};
    person(frame, squadCentre, vec4(1.0f, 0.78f, 0.10f, 1.0f), 1.25f);
    for (int i = 0; i < 8; ++i) {
        // The half step of 22.5 degrees keeps the places straight ahead, behind and beside the VIP
        // empty: the first guard stands at about (1.85, 0.77) from the centre.
        const float a = glm::radians(45.0f * static_cast<float>(i) + 22.5f);
        person(frame, squadCentre + vec3(std::cos(a), 0, std::sin(a)) * 2.0f, vec4(0.22f, 0.52f, 1.0f, 1.0f));
    }
    add(frame, MeshKind::Sphere, place(squadCentre + vec3(0, 0.2f, 0), vec3(6.4f)), vec4(0.50f, 0.88f, 1.0f, 0.10f),
        false);

    // Enemies waiting ahead, a barrier and coins on the road.
    for (int i = 0; i < 5; ++i) {
        // Yaw 180 turns them to face the squad; i % 2 staggers the row between z 17 and 18.2.
        person(frame, vec3(-3.0f + i * 1.5f, 0, 17.0f + (i % 2) * 1.2f), vec4(0.95f, 0.25f, 0.30f, 1.0f), 1.0f, 180.0f);
    }
    for (int i = 0; i < 3; ++i) {
        add(frame, MeshKind::Box, place(vec3(-2.5f + i * 2.5f, 0.5f, 23.0f), vec3(2.2f, 1.0f, 0.6f)),
            i % 2 == 0 ? vec4(1.0f, 0.45f, 0.15f, 1.0f) : vec4(1.0f, 0.95f, 0.9f, 1.0f));
    }
    for (int i = 0; i < 5; ++i) coin3d(frame, vec3(2.2f, 0.75f, 9.0f + i * 1.6f), -25.0f + 12.0f * i);

    // The finish gate far down the road.
    for (const float side : {-1.0f, 1.0f}) {
        add(frame, MeshKind::Cylinder, place(vec3(side * 4.6f, 2.2f, 40.0f), vec3(0.7f, 2.2f, 0.7f)),
            vec4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    add(frame, MeshKind::Box, place(vec3(0, 4.6f, 40.0f), vec3(10.4f, 1.3f, 0.7f)), vec4(1.0f, 0.32f, 0.42f, 1.0f));

    for (int i = 0; i < 8; ++i) {
        // The remainders vary distance and size without random numbers, so the picture is
        // repeatable. The right row is shifted by 3 so that trees do not stand in facing pairs.
        const float z = -2.0f + i * 7.0f;
        tree(frame, vec3(-7.5f - (i % 3) * 1.3f, 0, z), 1.0f + 0.15f * (i % 2));
        tree(frame, vec3(7.8f + (i % 2) * 1.5f, 0, z + 3.0f), 1.1f - 0.1f * (i % 3));
    }
    add(frame, MeshKind::Sphere, place(vec3(5.6f, 0.3f, 6.0f), vec3(1.3f, 0.8f, 1.1f)),
        vec4(0.78f, 0.80f, 0.86f, 1.0f));
    add(frame, MeshKind::Sphere, place(vec3(-5.4f, 0.25f, 12.0f), vec3(1.0f, 0.6f, 0.9f)),
        vec4(0.78f, 0.80f, 0.86f, 1.0f));
}

// The size is applied before the move, so the picture is stretched about its own centre, given in
// canvas units.
Sprite sprite(const char* picture, glm::vec2 centre, glm::vec2 size, vec4 colour, int order = 0)
{
    return {glm::scale(glm::translate(glm::mat4(1.0f), vec3(centre, 0)), vec3(size, 1)), picture, colour, order};
}

// The default order of 1 puts text above sprites left at their default of 0. Height is a field of
// its own, so the matrix carries the position without a scale.
TextLabel label(
    std::string text, glm::vec2 at, float height, vec4 colour, TextAlign align = TextAlign::Centre, int order = 1)
{
    TextLabel l;
    l.text = std::move(text);
    l.model = glm::translate(glm::mat4(1.0f), vec3(at, 0));
    l.height = height;
    l.colour = colour;
    l.align = align;
    l.sortingOrder = order;
    return l;
}

// Positions hang on the canvas edges, so the layout follows the shape of the frame: at 270 x 480
// the canvas is 56.25 x 100, top is 50 and right is 28.125.
void hud(DrawList& frame, glm::ivec2 size)
{
    const glm::vec2 canvas = canvasSize(size);
    const float top = canvas.y * 0.5f;
    const float right = canvas.x * 0.5f;
    frame.canvases.resize(1);
    // A reference into the vector: adding another canvas below could move the storage and leave it
    // dangling.
    Canvas& hud = frame.canvases[0];
    const vec4 white{1.0f};
    const vec4 ink{0.16f, 0.15f, 0.28f, 1.0f};

    // Level progress across the top.
    hud.sprites.push_back(sprite("bar_back", {0, top - 7.5f}, {30, 4.2f}, vec4(0.20f, 0.22f, 0.40f, 0.55f)));
    // The matrix spans the whole bar and 0.62 says how much of it is filled. Being 29 x 3.4 inside
    // 30 x 4.2, it leaves a rim of 0.5 at the ends and 0.4 above and below.
    hud.fills.push_back({glm::scale(glm::translate(glm::mat4(1.0f), vec3(0, top - 7.5f, 0)), vec3(29, 3.4f, 1)),
        "bar_fill", vec4(0.40f, 0.90f, 0.30f, 1.0f), 0.62f, FillDirection::LeftToRight, 1});
    for (const float side : {-1.0f, 1.0f}) {
        hud.sprites.push_back(sprite("circle", {side * 16.5f, top - 7.5f}, {6.5f, 6.5f},
            side < 0 ? vec4(0.40f, 0.90f, 0.30f, 1) : vec4(0.20f, 0.22f, 0.40f, 1), 2));
    }
    hud.texts.push_back(label("7", {-16.5f, top - 7.5f}, 4.5f, white, TextAlign::Centre, 3));
    hud.texts.push_back(label("8", {16.5f, top - 7.5f}, 4.5f, white, TextAlign::Centre, 3));

    // Coin counter, top right.
    hud.sprites.push_back(sprite("panel", {right - 12.5f, top - 15.0f}, {21, 6.5f}, vec4(0.14f, 0.16f, 0.32f, 0.55f)));
    hud.sprites.push_back(sprite("coin", {right - 21.5f, top - 15.0f}, {7.5f, 7.5f}, white, 1));
    // Aligned right, a longer number grows towards the coin and keeps its distance from the screen
    // edge.
    TextLabel coins = label("1250", {right - 4.2f, top - 15.0f}, 5.0f, white, TextAlign::Right, 2);
    hud.texts.push_back(coins);

    // Settings, top left.
    hud.sprites.push_back(sprite("circle", {-right + 6.0f, top - 15.0f}, {7, 7}, vec4(0.14f, 0.16f, 0.32f, 0.55f)));
    hud.sprites.push_back(sprite("icon_gear", {-right + 6.0f, top - 15.0f}, {4.6f, 4.6f}, white, 1));

    // The squad count over the dome.
    TextLabel count = label("9", {0.0f, 9.0f}, 12.0f, white, TextAlign::Centre, 2);
    count.outlineColour = ink;
    count.outlineWidth = 0.09f;
    count.shadowColour = vec4(0, 0, 0, 0.35f);
    hud.texts.push_back(count);

    // Start prompt at the bottom.
    hud.sprites.push_back(sprite("panel", {0, -top + 27.0f}, {46, 10.0f}, vec4(1.0f, 1.0f, 1.0f, 0.92f)));
    hud.texts.push_back(label("Guide the squad", {0, -top + 28.2f}, 4.2f, ink));
    hud.sprites.push_back(sprite("button", {0, -top + 13.0f}, {34, 11.0f}, vec4(0.30f, 0.80f, 0.25f, 1.0f)));
    TextLabel play = label("PLAY", {0, -top + 14.0f}, 6.2f, white, TextAlign::Centre, 1);
    play.outlineColour = vec4(0.10f, 0.35f, 0.10f, 1.0f);
    play.outlineWidth = 0.07f;
    hud.texts.push_back(play);
    hud.sprites.push_back(sprite("hand", {9.0f, -top + 7.5f}, {10, 10}, white, 3));
}

}  // namespace

void buildDemoScene(DrawList& frame, glm::ivec2 size)
{
    frame = DrawList{};
    world(frame);
    hud(frame, size);
}

bool renderDemoFrame(const std::string& path, int width, int height)
{
    platform::WindowSettings settings;
    settings.headless = true;
    settings.size = {width, height};
    // The window comes before the renderer, which needs its GL context; locals die in reverse
    // order, so the context also outlives the renderer.
    platform::Window window(settings);
    Renderer renderer;
    DrawList frame;
    // Layout and drawing both take the size the window reports, so they agree even if it differs
    // from the one asked for.
    buildDemoScene(frame, window.drawableSize());
    renderer.drawFrame(frame, window.drawableSize());
    return window.readPixels().savePng(path);
}

}  // namespace escort::render::testing

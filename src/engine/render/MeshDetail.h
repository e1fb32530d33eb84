#pragma once
// Which level of detail a shape is drawn at, by how large it looks on the screen: a round
// shape's outline is a ring of straight edges, and the coarsest level whose edges stay within a
// step too small to see of the true curve looks as round as the finest. A guard's eye a few
// pixels across takes a few dozen triangles; a tower piece filling the screen keeps every one.

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace escort::render {

// How the shapes are seen: through the world camera, where size falls off with depth, or
// flat (a canvas's models), where it does not.
struct DetailLens {
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    // Pixels one world unit spans: at a depth of 1 through a perspective lens, everywhere
    // through a flat one.
    float pixelsPerUnit = 1.0f;
    bool perspective = false;
    float nearest = 0.1f;  // depths closer than this count as this
    // How far, in pixels, a straight edge may fall inside the true outline.
    float outlineError = 0.5f;
};

// The step no player sees on a screen so many pixels tall: a 960th of its height (about the
// finest an eye makes out on a phone in the hand), and never under half a pixel. A phone's
// picture is then the same whatever the number of its pixels.
float outlineErrorFor(int framebufferHeight);

DetailLens cameraLens(const Camera& camera, int framebufferHeight);
DetailLens flatLens(float pixelsPerUnit, float outlineError = 0.5f);

// The radius, in pixels, of the widest curve of a shape placed by `model`. 0 for flat shapes.
float roundnessInPixels(MeshKind kind, const glm::mat4& model, const DetailLens& lens);
// The coarsest level that draws a curve of that radius within `outlineError` pixels.
int detailForRadius(float pixels, float outlineError = 0.5f);
// The largest radius, in pixels, a level is drawn at; the finest has no limit.
float largestRadiusAt(int detail, float outlineError = 0.5f);
int detailFor(MeshKind kind, const glm::mat4& model, const DetailLens& lens);

}  // namespace escort::render

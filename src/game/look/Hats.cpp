#include "look/Hats.h"

namespace escort::look {

namespace {

using glm::vec3;
using glm::vec4;
using render::MeshKind;

const vec4 kFelt{0.09f, 0.08f, 0.1f, 1.0f};
const vec4 kRibbon{0.86f, 0.16f, 0.2f, 1.0f};
const vec4 kSteel{0.62f, 0.66f, 0.72f, 1.0f};
const vec4 kGold{1.0f, 0.78f, 0.16f, 1.0f};

vec4 shade(vec4 colour, float f)
{
    return {vec3(colour) * f, colour.w};
}

}  // namespace

void wearHat(render::FigureBuilder& b, Hat hat, vec4 clothes)
{
    const float a = clothes.w;
    switch (hat) {
    case Hat::None:
        return;
    case Hat::Cap:
        // A peak forward, in a darker shade of the clothes, a button on top.
        b.piece(MeshKind::Sphere, {0.0f, 0.12f, -0.01f}, {0.5f, 0.3f, 0.5f}, shade(clothes, 0.6f));
        b.piece(MeshKind::Box, {0.0f, 0.1f, 0.25f}, {0.36f, 0.03f, 0.22f}, shade(clothes, 0.45f));
        b.piece(MeshKind::Sphere, {0.0f, 0.27f, -0.01f}, vec3(0.06f), vec4(1.0f, 1.0f, 1.0f, a));
        return;
    case Hat::TopHat:
        // Tall and black, with a band in a ribbon's red; big enough to read at phone size.
        b.piece(MeshKind::Cylinder, {0.0f, 0.19f, 0.0f}, {0.56f, 0.015f, 0.56f}, vec4(vec3(kFelt), a));
        b.piece(MeshKind::Cylinder, {0.0f, 0.37f, 0.0f}, {0.36f, 0.18f, 0.36f}, vec4(vec3(kFelt), a));
        b.piece(MeshKind::Cylinder, {0.0f, 0.24f, 0.0f}, {0.37f, 0.04f, 0.37f}, vec4(vec3(kRibbon), a));
        return;
    case Hat::Beret:
        // Soft and flat, slanted to one side, with a stalk.
        b.piece(MeshKind::Sphere, {0.06f, 0.25f, -0.03f}, {0.6f, 0.17f, 0.58f}, vec4(vec3(kRibbon), a), -14.0f);
        b.piece(MeshKind::Sphere, {0.04f, 0.34f, -0.03f}, vec3(0.06f), shade(vec4(vec3(kRibbon), a), 0.7f));
        return;
    case Hat::Helmet:
        // A steel dome with a rim and a gold crest from front to back.
        b.piece(MeshKind::Sphere, {0.0f, 0.1f, -0.01f}, {0.55f, 0.4f, 0.55f}, vec4(vec3(kSteel), a));
        b.piece(MeshKind::Cylinder, {0.0f, 0.05f, -0.01f}, {0.6f, 0.02f, 0.6f}, shade(vec4(vec3(kSteel), a), 0.8f));
        b.piece(MeshKind::Box, {0.0f, 0.3f, -0.01f}, {0.06f, 0.06f, 0.44f}, vec4(vec3(kGold), a));
        return;
    }
}

}  // namespace escort::look

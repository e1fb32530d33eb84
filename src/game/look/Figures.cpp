// The people of the game built from the primitive shapes: a round body, a head, arms with
// hands, legs with shoes, and what each kind wears (the hero's crown, the guards' shades, the
// thugs' beanies and bats, the shooters' helmets), and the hero and the guards again in each
// hat of the shop. Stickmen are thin and all one colour, so a bystander's whole figure fades
// when its colour does.

#include "engine/render/FigureLook.h"
#include "engine/render/FigureModel.h"
#include "look/Hats.h"
#include "look/People.h"

namespace escort::look {

namespace {

using glm::vec3;
using glm::vec4;
using render::FigureBuilder;
using render::FigurePart;
using render::MeshKind;

const vec4 kSkin{1.0f, 0.82f, 0.66f, 1.0f};
const vec4 kInk{0.10f, 0.10f, 0.15f, 1.0f};
const vec4 kShoe{0.13f, 0.13f, 0.16f, 1.0f};
const vec4 kGold{1.0f, 0.78f, 0.16f, 1.0f};
const vec4 kHair{0.28f, 0.17f, 0.10f, 1.0f};
const vec4 kBat{0.58f, 0.37f, 0.19f, 1.0f};
const vec4 kTie{0.85f, 0.12f, 0.18f, 1.0f};

vec4 shade(vec4 colour, float f)
{
    return {vec3(colour) * f, colour.w};
}

struct Proportions {
    vec3 body;  // torso capsule scale
    float limb;  // arm thickness
    float leg;  // leg thickness
    bool dressed;  // skin, shoes and a face; stickmen have none
};

Proportions proportionsOf(Person kind)
{
    if (kind == Person::Stickman) return {{0.24f, 0.42f, 0.24f}, 0.10f, 0.11f, false};
    if (kind == Person::Hero) return {{0.50f, 0.36f, 0.38f}, 0.15f, 0.19f, true};
    return {{0.54f, 0.36f, 0.40f}, 0.16f, 0.20f, true};
}

// A hat from the shop takes the place of the hero's crown, and a helmet that of a guard's hair.
void dressHead(FigureBuilder& b, Person kind, Hat hat, vec4 colour)
{
    wearHat(b, hat, colour);
    switch (kind) {
    case Person::Hero:
        b.piece(MeshKind::Sphere, {0.0f, 0.08f, -0.03f}, {0.49f, 0.32f, 0.48f}, kHair);
        if (hat != Hat::None) break;
        b.piece(MeshKind::Cylinder, {0.0f, 0.24f, -0.01f}, {0.30f, 0.06f, 0.30f}, kGold);
        for (const float x : {-0.1f, 0.0f, 0.1f}) b.piece(MeshKind::Sphere, {x, 0.32f, 0.04f}, vec3(0.075f), kGold);
        break;
    case Person::Guard:
        if (hat != Hat::Helmet)
            b.piece(MeshKind::Sphere, {0.0f, 0.1f, -0.03f}, {0.48f, 0.3f, 0.48f}, shade(kInk, 1.3f));
        b.piece(MeshKind::Box, {0.0f, 0.04f, 0.2f}, {0.36f, 0.085f, 0.06f}, kInk);
        return;  // the shades are the eyes
    case Person::Thug:
        b.piece(MeshKind::Sphere, {0.0f, 0.12f, -0.02f}, {0.5f, 0.32f, 0.5f}, shade(colour, 0.55f));
        b.piece(MeshKind::Box, {-0.085f, 0.1f, 0.2f}, {0.12f, 0.03f, 0.03f}, kInk, -22.0f);
        b.piece(MeshKind::Box, {0.085f, 0.1f, 0.2f}, {0.12f, 0.03f, 0.03f}, kInk, 22.0f);
        break;
    case Person::Shooter: {
        const vec4 olive{0.36f, 0.42f, 0.22f, 1.0f};
        b.piece(MeshKind::Sphere, {0.0f, 0.1f, 0.0f}, {0.53f, 0.36f, 0.53f}, olive);
        b.piece(MeshKind::Cylinder, {0.0f, 0.05f, 0.0f}, {0.6f, 0.025f, 0.6f}, shade(olive, 0.85f));
        break;
    }
    case Person::Stickman:
        return;
    }
    for (const float x : {-0.085f, 0.085f}) b.piece(MeshKind::Sphere, {x, 0.03f, 0.2f}, vec3(0.075f), kInk);
}

// `colour` is the renderer's material colour: the clothes of people, everything of a stickman.
void dressIn(FigureBuilder& b, Person kind, Hat hat, vec4 colour)
{
    const Proportions look = proportionsOf(kind);
    const vec4 skin = look.dressed ? vec4(vec3(kSkin), colour.w) : colour;
    const vec4 trousers = kind == Person::Hero ? vec4(0.18f, 0.2f, 0.32f, colour.w)
        : kind == Person::Thug                 ? vec4(0.26f, 0.28f, 0.36f, colour.w)
        : kind == Person::Guard                ? shade(colour, 0.45f)
        : kind == Person::Shooter              ? shade(colour, 0.7f)
                                               : colour;

    b.at(FigurePart::Body);
    b.piece(MeshKind::Capsule, {0.0f, look.dressed ? 0.0f : -0.06f, 0.0f}, look.body, colour);
    if (kind == Person::Guard) b.piece(MeshKind::Box, {0.0f, 0.04f, 0.19f}, {0.07f, 0.3f, 0.03f}, kTie);
    if (kind == Person::Hero) b.piece(MeshKind::Cylinder, {0.0f, -0.2f, 0.0f}, {0.5f, 0.04f, 0.39f}, kGold);

    b.at(FigurePart::Head);
    // Big heads read better at phone size.
    b.enlarge(look.dressed ? 1.15f : 1.0f);
    b.piece(MeshKind::Sphere, {}, vec3(kind == Person::Stickman ? 0.42f : 0.46f), skin);
    dressHead(b, kind, hat, colour);

    for (const FigurePart arm : {FigurePart::ArmLeft, FigurePart::ArmRight}) {
        b.at(arm);
        b.piece(MeshKind::Capsule, {}, {look.limb, 0.3f, look.limb}, colour);
        if (!look.dressed) continue;
        b.piece(MeshKind::Sphere, {0.0f, -0.31f, 0.0f}, vec3(0.17f), skin);
        // The thug's bat sticks forward out of his fist and comes down with the arm.
        if (kind == Person::Thug && arm == FigurePart::ArmRight)
            b.tilted(MeshKind::Capsule, {0.0f, -0.32f, 0.0f}, 80.0f, {0.0f, 0.42f, 0.0f}, {0.11f, 0.42f, 0.11f}, kBat);
    }
    for (const FigurePart leg : {FigurePart::LegLeft, FigurePart::LegRight}) {
        b.at(leg);
        b.piece(MeshKind::Capsule, {}, {look.leg, 0.42f, look.leg}, trousers);
        if (look.dressed) b.piece(MeshKind::Sphere, {0.0f, -0.38f, 0.05f}, {0.22f, 0.13f, 0.32f}, kShoe);
    }
}

// The figure's number is its person; what it wears on the head goes with the kind of figure.
template <Hat hat> void dress(FigureBuilder& b, int number, vec4 colour)
{
    dressIn(b, Person(number), hat, colour);
}

render::FigureLook person(
    const char* name, Person kind, void (*dressing)(FigureBuilder&, int, vec4) = &dress<Hat::None>)
{
    render::FigureLook look;
    look.name = name;
    look.kind = int(kind);
    // Stickmen are narrow, with the head low on the shoulders.
    look.shoulderWidth = kind == Person::Stickman ? 0.2f : 0.34f;
    look.neck = kind == Person::Stickman ? 0.88f : 0.92f;
    look.dress = dressing;
    return look;
}

// A bystander's ragdoll: the children of its figure's object that carry a rigid body each.
constexpr std::pair<const char*, FigurePart> kRagdollParts[] = {{"Body", FigurePart::Body}, {"Hips", FigurePart::Body},
    {"Head", FigurePart::Head}, {"ArmLeft", FigurePart::ArmLeft}, {"ArmRight", FigurePart::ArmRight},
    {"LegLeft", FigurePart::LegLeft}, {"LegRight", FigurePart::LegRight}};

bool registerPeople()
{
    render::registerFigure(person("hero", Person::Hero));
    render::registerFigure(person("guard", Person::Guard));
    render::registerFigure(person("thug", Person::Thug));
    render::registerFigure(person("shooter", Person::Shooter));
    render::registerFigure(person("stickman", Person::Stickman), true);
    // The hats of the shop's looks.
    render::registerFigure(person("hero_cap", Person::Hero, &dress<Hat::Cap>));
    render::registerFigure(person("hero_tophat", Person::Hero, &dress<Hat::TopHat>));
    render::registerFigure(person("guard_beret", Person::Guard, &dress<Hat::Beret>));
    render::registerFigure(person("guard_helmet", Person::Guard, &dress<Hat::Helmet>));
    for (const auto& [name, part] : kRagdollParts) render::registerRagdollPart(name, part);
    return true;
}

const bool registered = registerPeople();

}  // namespace

}  // namespace escort::look

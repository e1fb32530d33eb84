#include "engine/render/FigureModel.h"

#include <glm/gtc/matrix_transform.hpp>

namespace escort::render {

namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

const vec4 kSkin{1.0f, 0.82f, 0.66f, 1.0f};
const vec4 kInk{0.10f, 0.10f, 0.15f, 1.0f};
const vec4 kShoe{0.13f, 0.13f, 0.16f, 1.0f};
const vec4 kGold{1.0f, 0.78f, 0.16f, 1.0f};
const vec4 kHair{0.28f, 0.17f, 0.10f, 1.0f};
const vec4 kBat{0.58f, 0.37f, 0.19f, 1.0f};
const vec4 kTie{0.85f, 0.12f, 0.18f, 1.0f};

constexpr float kHipHeight = 0.86f;

mat4 translate(const mat4& m, vec3 v)
{
    return glm::translate(m, v);
}

mat4 turn(const mat4& m, float degrees, vec3 axis)
{
    return degrees == 0.0f ? m : glm::rotate(m, glm::radians(degrees), axis);
}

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

Proportions proportionsOf(FigureKind kind)
{
    if (kind == FigureKind::Stickman) return {{0.24f, 0.42f, 0.24f}, 0.10f, 0.11f, false};
    if (kind == FigureKind::Hero) return {{0.50f, 0.36f, 0.38f}, 0.15f, 0.19f, true};
    return {{0.54f, 0.36f, 0.40f}, 0.16f, 0.20f, true};
}

// The figure's frames, from its feet up: the ragdoll parts' centres and the upper body.
struct Skeleton {
    mat4 root;
    mat4 upper;  // at the hips, turned with the upper body
    std::array<mat4, figurePartCount> parts;
};

Skeleton skeletonOf(FigureKind kind, const FigurePose& pose)
{
    Skeleton s;
    // Falling tips the figure back about its heels and lays it on the ground.
    s.root = translate(mat4(1.0f), vec3(0.0f, pose.bob + 0.2f * pose.fall, -0.1f * pose.fall));
    s.root = turn(s.root, -88.0f * pose.fall, vec3(1, 0, 0));
    s.upper = translate(s.root, vec3(0.0f, kHipHeight, 0.0f));
    s.upper = turn(s.upper, pose.twist, vec3(0, 1, 0));
    s.upper = turn(s.upper, pose.lean, vec3(1, 0, 0));
    s.upper = turn(s.upper, pose.sway, vec3(0, 0, 1));

    const float shoulderWidth = kind == FigureKind::Stickman ? 0.2f : 0.34f;
    s.parts[std::size_t(FigurePart::Body)] = translate(s.upper, vec3(0.0f, 0.34f, 0.0f));
    const float neck = kind == FigureKind::Stickman ? 0.88f : 0.92f;
    s.parts[std::size_t(FigurePart::Head)] = turn(translate(s.upper, vec3(0.0f, neck, 0.0f)), pose.nod, vec3(1, 0, 0));
    for (const int side : {-1, 1}) {
        const bool left = side < 0;
        mat4 arm = translate(s.upper, vec3(float(side) * shoulderWidth, 0.6f, 0.0f));
        arm = turn(arm, float(side) * (left ? pose.armRaiseLeft : pose.armRaiseRight), vec3(0, 0, 1));
        arm = turn(arm, -(left ? pose.armSwingLeft : pose.armSwingRight), vec3(1, 0, 0));
        s.parts[std::size_t(left ? FigurePart::ArmLeft : FigurePart::ArmRight)] =
            translate(arm, vec3(0.0f, -0.3f, 0.0f));

        mat4 leg = translate(s.root, vec3(float(side) * 0.13f, kHipHeight, 0.0f));
        leg = turn(leg, -(left ? pose.legSwingLeft : pose.legSwingRight), vec3(1, 0, 0));
        s.parts[std::size_t(left ? FigurePart::LegLeft : FigurePart::LegRight)] =
            translate(leg, vec3(0.0f, -0.4f, 0.0f));
    }
    return s;
}

class Builder {
public:
    Builder(std::vector<MeshInstance>& out, const mat4& world, const RagdollPlacement* ragdoll, const mat4& posedBody)
        : out_(out), world_(world), ragdoll_(ragdoll)
    {
        // Parts without a body of their own go where the loose body takes them.
        const mat4* body = ragdoll_ != nullptr ? ragdoll_->parts[std::size_t(FigurePart::Body)] : nullptr;
        carried_ = body != nullptr ? *body * glm::inverse(posedBody) : world_;
    }

    // Where a part's pieces hang from: physics's body for it, or the posed frame.
    void at(FigurePart part, const mat4& posed)
    {
        const mat4* loose = ragdoll_ != nullptr ? ragdoll_->parts[std::size_t(part)] : nullptr;
        frame_ = loose != nullptr ? *loose : carried_ * posed;
    }

    // Grows everything placed from here on about the current frame.
    void enlarge(float factor) { frame_ = glm::scale(frame_, vec3(factor)); }

    void piece(MeshKind kind, vec3 offset, vec3 scale, vec4 colour, float tiltDegrees = 0.0f)
    {
        mat4 m = translate(frame_, offset);
        m = turn(m, tiltDegrees, vec3(0, 0, 1));
        out_.push_back({kind, glm::scale(m, scale), colour, false});
    }

    void tilted(MeshKind kind, vec3 offset, float degreesAboutX, vec3 along, vec3 scale, vec4 colour)
    {
        mat4 m = turn(translate(frame_, offset), degreesAboutX, vec3(1, 0, 0));
        out_.push_back({kind, glm::scale(translate(m, along), scale), colour, false});
    }

private:
    std::vector<MeshInstance>& out_;
    const mat4& world_;
    const RagdollPlacement* ragdoll_;
    mat4 carried_{1.0f};
    mat4 frame_{1.0f};
};

void dressHead(Builder& b, FigureKind kind, vec4 colour)
{
    switch (kind) {
    case FigureKind::Hero:
        b.piece(MeshKind::Sphere, {0.0f, 0.08f, -0.03f}, {0.49f, 0.32f, 0.48f}, kHair);
        b.piece(MeshKind::Cylinder, {0.0f, 0.24f, -0.01f}, {0.30f, 0.06f, 0.30f}, kGold);
        for (const float x : {-0.1f, 0.0f, 0.1f}) b.piece(MeshKind::Sphere, {x, 0.32f, 0.04f}, vec3(0.075f), kGold);
        break;
    case FigureKind::Guard:
        b.piece(MeshKind::Sphere, {0.0f, 0.1f, -0.03f}, {0.48f, 0.3f, 0.48f}, shade(kInk, 1.3f));
        b.piece(MeshKind::Box, {0.0f, 0.04f, 0.2f}, {0.36f, 0.085f, 0.06f}, kInk);
        return;  // the shades are the eyes
    case FigureKind::Thug:
        b.piece(MeshKind::Sphere, {0.0f, 0.12f, -0.02f}, {0.5f, 0.32f, 0.5f}, shade(colour, 0.55f));
        b.piece(MeshKind::Box, {-0.085f, 0.1f, 0.2f}, {0.12f, 0.03f, 0.03f}, kInk, -22.0f);
        b.piece(MeshKind::Box, {0.085f, 0.1f, 0.2f}, {0.12f, 0.03f, 0.03f}, kInk, 22.0f);
        break;
    case FigureKind::Shooter: {
        const vec4 olive{0.36f, 0.42f, 0.22f, 1.0f};
        b.piece(MeshKind::Sphere, {0.0f, 0.1f, 0.0f}, {0.53f, 0.36f, 0.53f}, olive);
        b.piece(MeshKind::Cylinder, {0.0f, 0.05f, 0.0f}, {0.6f, 0.025f, 0.6f}, shade(olive, 0.85f));
        break;
    }
    case FigureKind::Stickman:
        return;
    }
    for (const float x : {-0.085f, 0.085f}) b.piece(MeshKind::Sphere, {x, 0.03f, 0.2f}, vec3(0.075f), kInk);
}

}  // namespace

bool RagdollPlacement::any() const
{
    for (const glm::mat4* part : parts)
        if (part != nullptr) return true;
    return false;
}

glm::mat4 figurePartFrame(FigureKind kind, const FigurePose& pose, FigurePart part)
{
    return skeletonOf(kind, pose).parts[std::size_t(part)];
}

void buildFigure(FigureKind kind, glm::vec4 colour, const FigurePose& pose, const glm::mat4& world,
    std::vector<MeshInstance>& meshes, std::vector<MeshInstance>* shadows, const RagdollPlacement* ragdoll)
{
    if (colour.w <= 0.0f) return;
    const Proportions look = proportionsOf(kind);
    const Skeleton s = skeletonOf(kind, pose);
    const auto& part = s.parts;
    const vec4 skin = look.dressed ? vec4(vec3(kSkin), colour.w) : colour;
    const vec4 trousers = kind == FigureKind::Hero ? vec4(0.18f, 0.2f, 0.32f, colour.w)
        : kind == FigureKind::Thug                 ? vec4(0.26f, 0.28f, 0.36f, colour.w)
        : kind == FigureKind::Guard                ? shade(colour, 0.45f)
        : kind == FigureKind::Shooter              ? shade(colour, 0.7f)
                                                   : colour;
    Builder b(meshes, world, ragdoll, part[std::size_t(FigurePart::Body)]);

    b.at(FigurePart::Body, part[std::size_t(FigurePart::Body)]);
    b.piece(MeshKind::Capsule, {0.0f, look.dressed ? 0.0f : -0.06f, 0.0f}, look.body, colour);
    if (kind == FigureKind::Guard) b.piece(MeshKind::Box, {0.0f, 0.04f, 0.19f}, {0.07f, 0.3f, 0.03f}, kTie);
    if (kind == FigureKind::Hero) b.piece(MeshKind::Cylinder, {0.0f, -0.2f, 0.0f}, {0.5f, 0.04f, 0.39f}, kGold);

    b.at(FigurePart::Head, part[std::size_t(FigurePart::Head)]);
    // Big heads read better at phone size.
    b.enlarge(look.dressed ? 1.15f : 1.0f);
    b.piece(MeshKind::Sphere, {}, vec3(kind == FigureKind::Stickman ? 0.42f : 0.46f), skin);
    dressHead(b, kind, colour);

    for (const FigurePart arm : {FigurePart::ArmLeft, FigurePart::ArmRight}) {
        b.at(arm, part[std::size_t(arm)]);
        b.piece(MeshKind::Capsule, {}, {look.limb, 0.3f, look.limb}, colour);
        if (!look.dressed) continue;
        b.piece(MeshKind::Sphere, {0.0f, -0.31f, 0.0f}, vec3(0.17f), skin);
        // The thug's bat sticks forward out of his fist and comes down with the arm.
        if (kind == FigureKind::Thug && arm == FigurePart::ArmRight)
            b.tilted(MeshKind::Capsule, {0.0f, -0.32f, 0.0f}, 80.0f, {0.0f, 0.42f, 0.0f}, {0.11f, 0.42f, 0.11f}, kBat);
    }
    for (const FigurePart leg : {FigurePart::LegLeft, FigurePart::LegRight}) {
        b.at(leg, part[std::size_t(leg)]);
        b.piece(MeshKind::Capsule, {}, {look.leg, 0.42f, look.leg}, trousers);
        if (look.dressed) b.piece(MeshKind::Sphere, {0.0f, -0.38f, 0.05f}, {0.22f, 0.13f, 0.32f}, kShoe);
    }

    if (shadows != nullptr && (ragdoll == nullptr || !ragdoll->any())) {
        // One soft footprint for the whole figure, lying down with it when it falls.
        const mat4 foot = glm::scale(translate(world * s.root, vec3(0.0f, 0.5f, 0.0f)), vec3(0.62f, 1.0f, 0.5f));
        shadows->push_back({MeshKind::Sphere, foot, {0, 0, 0, colour.w}, true});
    }
}

}  // namespace escort::render

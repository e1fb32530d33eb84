/*
 * Poses a jointed figure and lets the game's dress function hang shapes on it. skeletonOf turns
 * the pose into one matrix per part in the figure's own space, and FigureBuilder carries these
 * into the world or puts a loose ragdoll part's matrix in their place. The dress function picks a
 * part with at(), and the pieces that follow are placed in that frame until the next at().
 */
#include "engine/render/FigureModel.h"

#include <glm/gtc/matrix_transform.hpp>

namespace escort::render {

namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

constexpr float kHipHeight = 0.86f;

mat4 translate(const mat4& m, vec3 v)
{
    return glm::translate(m, v);
}

mat4 turn(const mat4& m, float degrees, vec3 axis)
{
    return degrees == 0.0f ? m : glm::rotate(m, glm::radians(degrees), axis);
}

// The figure's frames, from its feet up: the ragdoll parts' centres and the upper body.
struct Skeleton {
    mat4 root;
    mat4 upper;  // at the hips, turned with the upper body
    FigureBuilder::Parts parts;
};

// Joints are turned from the feet up, so each inherits the turns below it. Legs hang from the root
// and not from the upper body, so twist, lean and sway leave them standing.
Skeleton skeletonOf(const FigureLook& look, const FigurePose& pose)
{
    Skeleton s;
    // Falling tips the figure back about its heels and lays it on the ground.
    s.root = translate(mat4(1.0f), vec3(0.0f, pose.bob + 0.2f * pose.fall, -0.1f * pose.fall));
    // At fall = 1 the figure lies almost flat, its head towards -z.
    s.root = turn(s.root, -88.0f * pose.fall, vec3(1, 0, 0));
    s.upper = translate(s.root, vec3(0.0f, kHipHeight, 0.0f));
    s.upper = turn(s.upper, pose.twist, vec3(0, 1, 0));
    s.upper = turn(s.upper, pose.lean, vec3(1, 0, 0));
    s.upper = turn(s.upper, pose.sway, vec3(0, 0, 1));

    s.parts[std::size_t(FigurePart::Body)] = translate(s.upper, vec3(0.0f, 0.34f, 0.0f));
    s.parts[std::size_t(FigurePart::Head)] =
        turn(translate(s.upper, vec3(0.0f, look.neck, 0.0f)), pose.nod, vec3(1, 0, 0));
    for (const int side : {-1, 1}) {
        const bool left = side < 0;
        mat4 arm = translate(s.upper, vec3(float(side) * look.shoulderWidth, 0.6f, 0.0f));
        // The side's sign mirrors the raise, so a positive angle lifts either arm outwards.
        arm = turn(arm, float(side) * (left ? pose.armRaiseLeft : pose.armRaiseRight), vec3(0, 0, 1));
        arm = turn(arm, -(left ? pose.armSwingLeft : pose.armSwingRight), vec3(1, 0, 0));
        // The joint is turned first and the shift to the limb's centre comes after, so the limb
        // swings about the shoulder and not about its middle.
        s.parts[std::size_t(left ? FigurePart::ArmLeft : FigurePart::ArmRight)] =
            translate(arm, vec3(0.0f, -0.3f, 0.0f));

        mat4 leg = translate(s.root, vec3(float(side) * 0.13f, kHipHeight, 0.0f));
        leg = turn(leg, -(left ? pose.legSwingLeft : pose.legSwingRight), vec3(1, 0, 0));
        s.parts[std::size_t(left ? FigurePart::LegLeft : FigurePart::LegRight)] =
            translate(leg, vec3(0.0f, -0.4f, 0.0f));
    }
    return s;
}

}  // namespace

bool RagdollPlacement::any() const
{
    for (const glm::mat4* part : parts)
        if (part != nullptr) return true;
    return false;
}

FigureBuilder::FigureBuilder(
    std::vector<MeshInstance>& out, const mat4& world, const RagdollPlacement* ragdoll, const Parts& posed)
    : out_(out), ragdoll_(ragdoll), posed_(posed)
{
    // Parts without a body of their own go where the loose body takes them.
    const mat4* body = ragdoll_ != nullptr ? ragdoll_->parts[std::size_t(FigurePart::Body)] : nullptr;
    // Undoes the posed body and applies the loose one, so the posed body lands exactly on the
    // loose body and the other parts keep their places around it.
    carried_ = body != nullptr ? *body * glm::inverse(posed_[std::size_t(FigurePart::Body)]) : world;
}

void FigureBuilder::at(FigurePart part)
{
    const mat4* loose = ragdoll_ != nullptr ? ragdoll_->parts[std::size_t(part)] : nullptr;
    // A loose part's matrix is used as it stands, without the world matrix or the pose, so it must
    // already be in world space.
    frame_ = loose != nullptr ? *loose : carried_ * posed_[std::size_t(part)];
}

void FigureBuilder::enlarge(float factor)
{
    // Scales about the part's centre, later offsets included, until the next at().
    frame_ = glm::scale(frame_, vec3(factor));
}

void FigureBuilder::piece(MeshKind kind, vec3 offset, vec3 scale, vec4 colour, float tiltDegrees)
{
    mat4 m = translate(frame_, offset);
    m = turn(m, tiltDegrees, vec3(0, 0, 1));
    // The scale comes last so that it sizes the shape without stretching its offset.
    out_.push_back({kind, glm::scale(m, scale), colour, false});
}

void FigureBuilder::tilted(MeshKind kind, vec3 offset, float degreesAboutX, vec3 along, vec3 scale, vec4 colour)
{
    mat4 m = turn(translate(frame_, offset), degreesAboutX, vec3(1, 0, 0));
    // The second shift follows the tilted axes: at 90 degrees, 0.1 along y moves the piece 0.1
    // along the frame's z.
    out_.push_back({kind, glm::scale(translate(m, along), scale), colour, false});
}

void buildFigure(const FigureLook& look, glm::vec4 colour, const FigurePose& pose, const glm::mat4& world,
    std::vector<MeshInstance>& meshes, std::vector<MeshInstance>* shadows, const RagdollPlacement* ragdoll)
{
    // A fully transparent figure leaves neither pieces nor a shadow.
    if (colour.w <= 0.0f) return;
    const Skeleton s = skeletonOf(look, pose);
    if (look.dress != nullptr) {
        FigureBuilder figure(meshes, world, ragdoll, s.parts);
        look.dress(figure, look.kind, colour);
    }
    // The footprint follows the posed root, which no longer tells where the figure is once any
    // part is loose.
    if (shadows != nullptr && (ragdoll == nullptr || !ragdoll->any())) {
        // One soft footprint for the whole figure, lying down with it when it falls.
        const mat4 foot = glm::scale(translate(world * s.root, vec3(0.0f, 0.5f, 0.0f)), vec3(0.62f, 1.0f, 0.5f));
        shadows->push_back({MeshKind::Sphere, foot, {0, 0, 0, colour.w}, true});
    }
}

}  // namespace escort::render

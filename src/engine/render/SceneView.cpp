/*
 * Walks the object tree from its roots, carrying down each object's matrix, canvas slot and
 * nearest animator, and appends what it finds to the frame's lists. build() sets up the camera and
 * projection before the walk, because world sprites and labels are projected as they are met, and
 * picks the shadow ground after it, once the candidates are gathered. The engine and frame
 * pointers are set only while build() runs, and the private methods rely on them. Animations move
 * on during the same walk, so a scene should be built or advanced once per frame, not both.
 */
#include "engine/render/SceneView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string_view>

#include "engine/Engine.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/CameraMath.h"
#include "engine/render/ClipTable.h"
#include "engine/render/EffectModel.h"
#include "engine/render/FigureModel.h"
#include "engine/render/MeshGeometry.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "engine/view/Camera.h"
#include "engine/view/Effect.h"
#include "engine/view/Renderers.h"

namespace escort::render {

namespace {

// The slot number holds because build() opens this canvas before the walk can open another.
constexpr int kWorldOverlay = 0;  // canvas slot of the labels and sprites that stand in the world

glm::vec4 toVec4(const Color& c)
{
    return {c.r, c.g, c.b, c.a};
}

MeshKind meshKindNamed(std::string_view name)
{
    if (name == "sphere") return MeshKind::Sphere;
    if (name == "capsule") return MeshKind::Capsule;
    if (name == "cylinder") return MeshKind::Cylinder;
    if (name == "plane") return MeshKind::Plane;
    if (name == "quad") return MeshKind::Quad;
    return MeshKind::Box;  // "box", and a misspelt mesh stays visible
}

TextAlign alignmentNamed(std::string_view name)
{
    if (name == "left") return TextAlign::Left;
    if (name == "right") return TextAlign::Right;
    return TextAlign::Centre;
}

// A figure's own offset in its cycles, so a crowd does not step in lockstep.
float phaseOf(std::uint64_t order)
{
    // Multiplying and folding the high bits down scatters neighbouring orders, so figures made one
    // after another get unrelated offsets. The low 16 bits over 65536 give a value from 0 up to,
    // but not including, 1; the same order gives the same phase in each frame.
    std::uint64_t x = order * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return float(x & 0xFFFF) / 65536.0f;
}

glm::mat4 scaled(const Mat4& m, Vec2 size)
{
    // The scale is applied before m, so the size is in the object's own units and turns with it.
    return glm::scale(m, glm::vec3(size, 1.0f));
}

}  // namespace

void SceneView::moveOn(const Animator& animator, FigureMotion& motion, const Mat4& m)
{
    // A disabled animator freezes the memory: speed, strides and fall time stay as they were.
    if (!animator.enabled) return;
    const glm::vec3 at(m[3]);
    // The first sighting only records the place; otherwise the way from the origin would count as
    // a step.
    if (!motion.placed) {
        motion.lastPosition = at;
        motion.placed = true;
    }
    // While time stands still lastPosition is kept too, so a move made meanwhile is counted in the
    // next frame that has time.
    const float dt = settings_.frameSeconds;
    if (dt > 0.0f) {
        glm::vec3 step = at - motion.lastPosition;
        step.y = 0.0f;
        const float distance = glm::length(step);
        // A figure put somewhere new in one frame was carried, not walking.
        const float speed = std::min(distance / dt, 30.0f);
        // The speed eases towards the measured one: at 60 frames a second it closes a sixth of the
        // gap each frame. The cap of 1 keeps a frame longer than 0.1 seconds from overshooting.
        motion.speed += (speed - motion.speed) * std::min(1.0f, dt * 10.0f);
        motion.strides += std::min(distance, 30.0f * dt) / strideLength;
        motion.lastPosition = at;
    }
    // In a state with a fall rule the figure falls while the rule holds and lies as it fell
    // while it does not; any other state stands it up again.
    const FallRule falls = PoseTable::instance().fallRuleOf(animator.state);
    if (falls == nullptr)
        motion.fallTime = 0.0f;
    else if (holds(falls))
        motion.fallTime += dt;
}

bool SceneView::holds(FallRule rule)
{
    // Answers are kept by function, so figures and states that share a rule share one call and one
    // answer within a frame.
    for (const auto& [asked, answer] : rulesAsked_)
        if (asked == rule) return answer;
    const bool answer = rule(*engine_);
    rulesAsked_.emplace_back(rule, answer);
    return answer;
}

void SceneView::advance(Engine& engine, const ViewSettings& settings)
{
    // Runs a full build into a list that is never shown, so animations, strides and falls go
    // through the same code as in a visible frame. Calling this and build() for the same frame
    // would move them on twice.
    build(engine, settings, scratch_);
}

void SceneView::build(Engine& engine, const ViewSettings& settings, DrawList& frame)
{
    // The lists are cleared rather than replaced, which keeps their memory. Camera, light and
    // shadows go back to defaults, and those stay if the scene has no main camera, light or
    // suitable ground.
    engine_ = &engine;
    frame_ = &frame;
    settings_ = settings;
    rulesAsked_.clear();
    lightFound_ = false;
    grounds_.clear();
    frame.meshes.clear();
    frame.shadowCasters.clear();
    frame.light = Light{};
    frame.shadows = GroundShadows{};
    canvasesUsed_ = 0;
    openCanvas(std::numeric_limits<int>::min());  // the world overlay, under every canvas

    frame.camera = render::Camera{};
    if (escort::Camera* camera = escort::Camera::findMain(engine)) {
        const SceneObject& eye = camera->object();
        frame.camera.position = eye.position();
        frame.camera.rotation = eye.rotation();
        frame.camera.verticalFovDegrees = camera->fieldOfView;
        frame.camera.nearPlane = camera->nearClip;
        frame.camera.farPlane = camera->farClip;
        frame.camera.clearColour = toVec4(camera->background);
        // The far end of the road melts into the sky.
        frame.camera.fogEnd = std::min(camera->farClip, 220.0f);
        // A far clip of 1000 gives fog from 99 to 220; a far clip of 100 gives 45 to 100.
        frame.camera.fogStart = frame.camera.fogEnd * 0.45f;
    }
    // At least one pixel each way, so the aspect ratio below never divides by zero.
    const glm::ivec2 size = glm::max(settings.framebufferSize, glm::ivec2(1));
    canvasSize_ = canvasSize(size);
    view_ = viewMatrix(frame.camera);
    viewProjection_ = projectionMatrix(frame.camera, float(size.x) / float(size.y)) * view_;
    tanHalfFov_ = std::tan(glm::radians(frame.camera.verticalFovDegrees) * 0.5f);

    // Each root starts with no parent transform, no animator, and canvas -1, which stands for the
    // 3D world.
    for (const auto roots : {engine.roots(), engine.keptAcrossLoads()})
        for (const auto& root : roots) walk(*root, Mat4(1.0f), -1, nullptr);

    chooseGround();
    // Labels and canvases left over from a fuller frame are cut off only now, when the number in
    // use is known.
    for (std::size_t i = 0; i < canvasesUsed_; ++i) frame.canvases[i].texts.resize(textsUsed_[i]);
    frame.canvases.resize(canvasesUsed_);
    frame_ = nullptr;
    engine_ = nullptr;
}

// Takes the next slot and empties it, reusing last frame's canvas if there is one. Slots are
// handed on as indexes because growing the list here may move the canvases and leave references to
// them dangling.
int SceneView::openCanvas(int sortingOrder)
{
    const std::size_t slot = canvasesUsed_++;
    if (frame_->canvases.size() < canvasesUsed_) frame_->canvases.resize(canvasesUsed_);
    if (textsUsed_.size() < canvasesUsed_) textsUsed_.resize(canvasesUsed_);
    render::Canvas& canvas = frame_->canvases[slot];
    canvas.models.clear();
    canvas.sprites.clear();
    canvas.fills.clear();
    // The labels themselves are not cleared, only their count, so nextText() can hand them out
    // again.
    textsUsed_[slot] = 0;
    canvas.sortingOrder = sortingOrder;
    canvas.modelsSortingOrder = canvasModelsSortingOrder;
    return int(slot);
}

std::vector<MeshInstance>& SceneView::meshesFor(int canvas)
{
    // The reference is for immediate use: opening another canvas may move the list it belongs to.
    return canvas < 0 ? frame_->meshes : frame_->canvases[std::size_t(canvas)].models;
}

render::TextLabel& SceneView::nextText(int canvas)
{
    auto& texts = frame_->canvases[std::size_t(canvas)].texts;
    std::size_t& used = textsUsed_[std::size_t(canvas)];
    // Labels are reused in place, so their text keeps its memory from frame to frame.
    if (used == texts.size()) texts.emplace_back();
    // A reused label still holds its old values, so the caller has to assign them anew.
    return texts[used++];
}

// Looks through the components twice: here for what sets the matrix, canvas and animator, then in
// drawComponents() for what is drawn with them. That way the order of components on an object does
// not matter. An inactive object hides its whole subtree and stops the animations in it.
void SceneView::walk(SceneObject& object, const Mat4& parent, int canvas, Animator* animator)
{
    if (!object.activeSelf()) return;
    escort::Canvas* ownCanvas = nullptr;
    const Anchor* anchor = nullptr;
    AnimationPlayer* player = nullptr;
    for (const auto& component : object.components()) {
        switch (kinds_.of(*component)) {
        case DrawnKind::Canvas:
            ownCanvas = static_cast<escort::Canvas*>(component.get());
            break;
        case DrawnKind::Anchor:
            anchor = static_cast<const Anchor*>(component.get());
            break;
        case DrawnKind::AnimationPlayer:
            player = static_cast<AnimationPlayer*>(component.get());
            break;
        case DrawnKind::Animator:
            // Replaces an inherited animator for this object and those below it, so a figure
            // follows the nearest one at or above it.
            animator = static_cast<Animator*>(component.get());
            break;
        case DrawnKind::Light:
            // The first light met in the walk lights the frame; later ones are ignored. Its
            // direction is its own forward axis in the world, and a transform scaled down to
            // nothing keeps the default direction.
            if (!lightFound_) {
                const auto& sun = static_cast<const escort::Light&>(*component);
                const glm::vec3 along = glm::mat3(parent * object.localMatrix()) * glm::vec3(0.0f, 0.0f, 1.0f);
                if (glm::length(along) > 1e-6f) frame_->light.direction = glm::normalize(along);
                frame_->light.colour = glm::vec3(toVec4(sun.color)) * sun.intensity;
                frame_->light.ambient = std::clamp(sun.ambient, 0.0f, 1.0f);
                lightFound_ = true;
            }
            break;
        default:
            break;
        }
    }

    // A canvas's own transform is not used: its children are placed in canvas space.
    Mat4 m = ownCanvas != nullptr ? Mat4(1.0f) : parent * object.localMatrix();
    // An anchored item goes with its side of the screen, as canvasTransform() places it.
    if (anchor != nullptr && ownCanvas == nullptr && canvas >= 0)
        m = glm::translate(Mat4(1.0f), glm::vec3(anchor->shift(canvasSize_), 0.0f)) * m;
    // The new slot serves this object and its children; a canvas nested in another gets its own
    // slot and sorting order.
    if (ownCanvas != nullptr) canvas = openCanvas(ownCanvas->sortingOrder);
    // Descendants carry the same pointer, so only the object that owns the animator advances it;
    // otherwise it would run once per object.
    if (animator != nullptr && &animator->object() == &object) animator->advance(settings_.frameSeconds);
    if (player != nullptr) {
        // Advanced before it is read, so the clip shows this frame's time. The pose is applied in
        // the object's own space and passes on to the children through m; a clip name not in the
        // table leaves m unchanged.
        player->advance(settings_.frameSeconds);
        if (!player->clip.empty()) {
            const Clip* clip = ClipTable::instance().find(player->clip);
            m = m * (clip != nullptr ? clip->pose(player->clipTime) : glm::mat4(1.0f));
            if (clip != nullptr && clip->extras != nullptr) clip->extras(player->clipTime, m, meshesFor(canvas));
        }
    }

    drawComponents(object, m, canvas, animator);
    for (const auto& child : object.children()) walk(*child, m, canvas, animator);
}

void SceneView::drawComponents(SceneObject& object, const Mat4& m, int canvas, Animator* animator)
{
    for (const auto& component : object.components()) {
        switch (kinds_.of(*component)) {
        case DrawnKind::MeshRenderer:
            mesh(static_cast<const escort::MeshRenderer&>(*component), m, canvas);
            break;
        case DrawnKind::SkinnedMeshRenderer:
            figure(object, static_cast<escort::SkinnedMeshRenderer&>(*component), m, canvas, animator);
            break;
        case DrawnKind::Effect:
            effect(static_cast<const escort::Effect&>(*component), m, canvas);
            break;
        case DrawnKind::Sprite:
            sprite(static_cast<const escort::Sprite&>(*component), m, canvas);
            break;
        case DrawnKind::FillImage:
            fillImage(static_cast<const escort::FillImage&>(*component), m, canvas);
            break;
        case DrawnKind::TextLabel:
            label(static_cast<const escort::TextLabel&>(*component), m, canvas);
            break;
        default:
            break;
        }
    }
}

void SceneView::mesh(const escort::MeshRenderer& renderer, const Mat4& m, int canvas)
{
    // Only meshes in the world can cast shadows; a canvas model never does, whatever its renderer
    // says.
    if (!renderer.enabled) return;
    const MeshKind kind = meshKindNamed(renderer.mesh);
    meshesFor(canvas).push_back({kind, m, toVec4(renderer.color), canvas < 0 && renderer.castShadow});
    // A wide box or plane that casts no shadow may be the ground the others' shadows fall on.
    if (canvas >= 0 || renderer.castShadow || (kind != MeshKind::Box && kind != MeshKind::Plane)) return;
    // Finds the upright box around the turned mesh by adding up the absolute reach of its three
    // axes. A half extent of 1 along x, turned 45 degrees about y, reaches about 0.71 along both x
    // and z.
    const glm::vec3 extents = meshHalfExtents(kind);
    glm::vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis) half += glm::abs(glm::vec3(m[axis])) * extents[axis];
    const glm::vec3 centre(m[3]);
    // Keeps the top, the x and z bounds and the area seen from above: half sizes of 5 and 10 make
    // 200.
    grounds_.push_back({centre.y + half.y, {centre.x - half.x, centre.z - half.z},
        {centre.x + half.x, centre.z + half.z}, 4.0f * half.x * half.z});
}

void SceneView::effect(const escort::Effect& effect, const Mat4& m, int canvas)
{
    if (!effect.enabled || !effect.playing()) return;
    EffectLook look;
    look.kind = effectKindNamed(effect.kind);
    look.colour = toVec4(effect.color);
    look.size = effect.size;
    look.age = effect.age;
    look.duration = effect.duration;
    // Taken from the effect's order rather than drawn at random, so the seed does not change
    // between frames while the effect plays.
    look.seed = std::uint32_t(effect.order() * 2654435761u);
    buildEffect(look, m, meshesFor(canvas));
}

void SceneView::sprite(const escort::Sprite& sprite, const Mat4& m, int canvas)
{
    if (!sprite.enabled) return;
    glm::mat4 model = scaled(m, sprite.size);
    // In the world overlay() replaces the model with one in canvas units, and an item behind the
    // camera is dropped.
    if (canvas < 0 && !overlay(m, sprite.size, model)) return;
    // Raises the world's -1 to slot 0, the overlay, and leaves real canvas slots as they are.
    frame_->canvases[std::size_t(std::max(canvas, kWorldOverlay))].sprites.push_back(
        {model, sprite.picture.name, toVec4(sprite.color), sprite.sortingOrder});
}

void SceneView::fillImage(const escort::FillImage& bar, const Mat4& m, int canvas)
{
    glm::mat4 model = scaled(m, bar.size);
    if (canvas < 0 && !overlay(m, bar.size, model)) return;
    // A fill beyond its range draws as an empty or a full bar.
    frame_->canvases[std::size_t(std::max(canvas, kWorldOverlay))].fills.push_back({model, bar.picture.name,
        toVec4(bar.color), std::clamp(bar.fill, 0.0f, 1.0f), FillDirection::LeftToRight, bar.sortingOrder});
}

void SceneView::label(const escort::TextLabel& label, const Mat4& m, int canvas)
{
    if (label.text.empty()) return;
    glm::mat4 model = m;
    // The size is 1 because the text height goes separately through fontSize; the model brings
    // only the object's scale and distance.
    if (canvas < 0 && !overlay(m, Vec2(1.0f), model)) return;
    render::TextLabel& text = nextText(std::max(canvas, kWorldOverlay));
    text.text = label.text;
    text.model = model;
    text.height = label.fontSize;
    text.box = label.box;
    text.colour = toVec4(label.color);
    text.align = alignmentNamed(label.alignment);
    // An outlined label stays readable over the busy 3D world.
    const float a = label.color.a;
    // Outline and shadow fade with the label: at an alpha of 0.5 they get 0.46 and 0.14.
    text.outlineColour = label.outline ? glm::vec4(0.09f, 0.09f, 0.18f, 0.92f * a) : glm::vec4(0.0f);
    text.outlineWidth = label.outline ? 0.09f : 0.0f;
    text.shadowColour = label.outline ? glm::vec4(0.0f, 0.0f, 0.0f, 0.28f * a) : glm::vec4(0.0f);
    text.shadowOffset = {0.0f, -0.07f};
    text.sortingOrder = label.sortingOrder;
}

void SceneView::figure(
    SceneObject& object, escort::SkinnedMeshRenderer& renderer, const Mat4& m, int canvas, Animator* animator)
{
    if (!renderer.enabled) return;
    const FigureLook& look = FigureLooks::instance().named(renderer.figure);
    PoseInput in;
    in.kind = look.kind;
    in.phase = phaseOf(renderer.order());
    // Without an animator the pose input keeps its defaults for state, speed and fall; only the
    // kind and phase are set.
    if (animator != nullptr) {
        FigureMotion& motion = renderer.motion;
        // Has to run before the motion is copied into the pose input, or the pose would lag a
        // frame behind.
        moveOn(*animator, motion, m);
        in.state = animator->state;
        in.stateTime = animator->stateTime;
        in.previousState = animator->previousState();
        in.previousStateTime = animator->previousStateTime();
        in.groundSpeed = motion.speed;
        in.strides = motion.strides;
        in.fallTime = motion.fallTime;
    }
    const FigurePose pose = figurePose(in);

    // A figure gone limp lies where physics has thrown the bodies of its parts.
    RagdollPlacement ragdoll;
    // The ragdoll holds pointers into this array, so it must live until buildFigure() returns.
    // Only parts that have a loose body are filled in.
    std::array<glm::mat4, figurePartCount> loose;
    // Applies only when no animator is running the figure. Direct children count if they are
    // active, have a body that physics moves and bear a part's name; if two name the same part,
    // the later one is used.
    if ((animator == nullptr || !animator->enabled) && object.childCount() > 0) {
        for (const auto& child : object.children()) {
            if (!child->activeSelf()) continue;
            const RigidBody* body = child->findComponent<RigidBody>();
            if (body == nullptr || body->isKinematic()) continue;
            FigurePart part{};
            if (!FigureLooks::instance().ragdollPartNamed(child->name(), part)) continue;
            loose[std::size_t(part)] = m * child->localMatrix();
            ragdoll.parts[std::size_t(part)] = &loose[std::size_t(part)];
        }
    }
    // Passes no ragdoll at all when no loose part was found, so the figure is built from its pose
    // alone.
    buildFigure(look, toVec4(renderer.color), pose, m, meshesFor(canvas),
        canvas < 0 && renderer.castShadow ? &frame_->shadowCasters : nullptr, ragdoll.any() ? &ragdoll : nullptr);
}

bool SceneView::overlay(const Mat4& m, Vec2 size, glm::mat4& model) const
{
    glm::vec2 at;
    float k = 0.0f;
    if (!project(m, at, k)) return false;
    // Seen face on, whichever way the object turns; only a roll of its up axis, as the camera
    // sees it, tilts the picture (a clip that shakes its object).
    const glm::vec3 up = glm::mat3(view_) * glm::vec3(m[1]);
    // An upright axis gives 0, and one leaning right on screen gives a negative, clockwise angle.
    // When less than about 0.3 of the axis shows on screen it points mostly along the view, where
    // its direction would be erratic, so the roll is taken as 0.
    const float roll = glm::length(glm::vec2(up)) > 0.3f * glm::length(up) ? std::atan2(-up.x, up.y) : 0.0f;
    const glm::vec2 span(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
    model = glm::rotate(glm::translate(Mat4(1.0f), glm::vec3(at, 0.0f)), roll, glm::vec3(0, 0, 1));
    // An item of size 2 on an object scaled by 1.5, where a world unit spans 4 canvas units, comes
    // out 12 units wide.
    model = glm::scale(model, glm::vec3(size * span * k, 1.0f));
    return true;
}

bool SceneView::project(const Mat4& m, glm::vec2& at, float& unitsPerWorldUnit) const
{
    const glm::vec4 world = m[3];
    // Depth grows ahead of the camera. Stopping at the near plane also keeps the divisions below
    // away from zero, given a near plane above zero.
    const float depth = (view_ * world).z;
    if (depth <= frame_->camera.nearPlane) return false;
    const glm::vec4 clip = viewProjection_ * world;
    // Clip space runs from -1 to 1, so half the canvas size turns it into canvas units with the
    // origin in the centre.
    at = glm::vec2(clip) / clip.w * (canvasSize_ * 0.5f);
    // The view is 2 * depth * tanHalfFov_ world units high at this depth. With a canvas 100 high,
    // a tangent of 0.5 and a depth of 10, a world unit spans 10 canvas units.
    unitsPerWorldUnit = canvasSize_.y * 0.5f / (depth * tanHalfFov_);
    return true;
}

void SceneView::chooseGround()
{
    // Shadows fall on the top of the ground the camera looks at: the highest wide surface that
    // casts none under the spot a little ahead of the camera.
    const render::Camera& camera = frame_->camera;
    const glm::vec3 forward = glm::normalize(camera.rotation) * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec2 ahead(forward.x, forward.z);
    // The spot lies 12 units ahead along the ground, however steeply the camera tilts. Looking
    // straight down leaves no heading to normalise, so the spot stays under the camera.
    if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead) * 12.0f;
    const glm::vec2 spot = glm::vec2(camera.position.x, camera.position.z) + ahead;
    const Ground* best = nullptr;
    const Ground* widest = nullptr;
    for (const Ground& g : grounds_) {
        // Small props are passed over: a 4 by 4 slab has an area of 16 and is skipped, a 5 by 5
        // one counts.
        if (g.area < 20.0f) continue;
        if (widest == nullptr || g.area > widest->area) widest = &g;
        // The y of these flat vectors holds the world's z.
        const bool under = spot.x >= g.min.x && spot.x <= g.max.x && spot.y >= g.min.y && spot.y <= g.max.y;
        if (under && (best == nullptr || g.top > best->top)) best = &g;
    }
    // With nothing under the spot the widest surface serves; with no candidate at all the default
    // shadow height stays.
    if (best == nullptr) best = widest;
    if (best != nullptr) frame_->shadows.height = best->top;
}

}  // namespace escort::render

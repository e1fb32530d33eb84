#pragma once
// Turns the live scene into a frame's DrawList, walking it once: the main camera and the sun;
// every shown mesh, figure (posed by its animator) and playing effect; the canvases with their
// sprites, fill images, labels and 3D models; and the sprites and labels that stand in the 3D
// world, laid over it where the camera sees them. It also moves the animations on, since they
// exist to be seen: animators, animation players' clips and each figure's memory of its steps.

#include <cstddef>
#include <glm/glm.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawnKind.h"
#include "engine/render/FigureModel.h"
#include "engine/render/PoseTable.h"

namespace escort {
class Animator;
class Effect;
class Engine;
struct FigureMotion;
class FillImage;
class MeshRenderer;
class SceneObject;
class SkinnedMeshRenderer;
class Sprite;
class TextLabel;
}  // namespace escort

namespace escort::render {

struct ViewSettings {
    glm::ivec2 framebufferSize{1080, 1920};
    float frameSeconds = 0.0f;  // scaled seconds since the previous frame: moves animations on
};

// 3D models of a canvas draw over its 2D items with a lower sorting order than this, and under
// the rest: models can fly over a screen's panels and still pass under labels ordered this high.
inline constexpr int canvasModelsSortingOrder = 100;

class SceneView {
public:
    // Fills `frame` from the scene, reusing its memory: in steady play nothing is allocated.
    void build(Engine& engine, const ViewSettings& settings, DrawList& frame);
    // Only moves the animations on, for a frame that is not shown.
    void advance(Engine& engine, const ViewSettings& settings);

private:
    struct Ground {
        float top;
        glm::vec2 min;
        glm::vec2 max;
        float area;
    };

    void walk(SceneObject& object, const Mat4& parent, int canvas, Animator* animator);
    // Moves the figure's memory of its steps and of its fall on by this frame.
    void moveOn(const Animator& animator, FigureMotion& motion, const Mat4& m);
    // The game's fall rule, asked once a frame.
    bool holds(FallRule rule);
    void drawComponents(SceneObject& object, const Mat4& m, int canvas, Animator* animator);
    void mesh(const escort::MeshRenderer& renderer, const Mat4& m, int canvas);
    void figure(
        SceneObject& object, escort::SkinnedMeshRenderer& renderer, const Mat4& m, int canvas, Animator* animator);
    void effect(const escort::Effect& effect, const Mat4& m, int canvas);
    void sprite(const escort::Sprite& sprite, const Mat4& m, int canvas);
    void fillImage(const escort::FillImage& bar, const Mat4& m, int canvas);
    void label(const escort::TextLabel& label, const Mat4& m, int canvas);
    int openCanvas(int sortingOrder);
    std::vector<MeshInstance>& meshesFor(int canvas);
    // Where a point of the 3D world lands on the overlay, and how many canvas units one world
    // unit spans there. False behind the camera.
    bool project(const Mat4& m, glm::vec2& at, float& unitsPerWorldUnit) const;
    // The overlay's model for a 2D item of `size` on a world object; false behind the camera.
    bool overlay(const Mat4& m, Vec2 size, glm::mat4& model) const;
    render::TextLabel& nextText(int canvas);
    void chooseGround();

    Engine* engine_ = nullptr;
    DrawList* frame_ = nullptr;
    ViewSettings settings_;
    bool lightFound_ = false;
    glm::mat4 viewProjection_{1.0f};
    glm::mat4 view_{1.0f};
    float tanHalfFov_ = 1.0f;
    glm::vec2 canvasSize_{56.25f, 100.0f};
    std::size_t canvasesUsed_ = 0;
    std::vector<std::size_t> textsUsed_;
    std::vector<Ground> grounds_;
    std::vector<std::pair<FallRule, bool>> rulesAsked_;  // this frame's answers
    DrawnKinds kinds_;
    DrawList scratch_;
};

}  // namespace escort::render

#pragma once
// What the engine hands the renderer each frame: plain data, no GL types. The engine walks the
// scene and fills one of these; clear() keeps the vectors' capacity so steady play allocates
// nothing here.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

namespace escort::render {

// Unit-sized, centred shapes; the model matrix sizes and places them.
//   Box 1x1x1; Sphere diameter 1; Capsule and Cylinder diameter 1, height 2 along y;
//   Plane 1x1 in x-z facing +y; Quad 1x1 in x-y facing -z (towards a camera looking along +z).
enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr std::size_t meshKindCount = 6;

struct MeshInstance {
    MeshKind kind = MeshKind::Box;
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};  // alpha below 1 draws blended, after everything opaque
    bool castsShadow = false;
    // 0: lit by the sun and the sky; 1: shows its own colour unshaded, as light does (sparks,
    // flashes, fireworks).
    float glow = 0.0f;
};

struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // identity: looking along +z, y up
    float verticalFovDegrees = 60.0f;
    float nearPlane = 0.1f;
    float farPlane = 300.0f;
    glm::vec4 clearColour{0.55f, 0.80f, 0.95f, 1.0f};
    // Distance haze towards the clear colour; off while fogEnd <= fogStart.
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
};

struct Light {
    glm::vec3 direction{0.35f, -1.0f, 0.45f};  // the way the light travels
    glm::vec3 colour{1.0f, 0.97f, 0.92f};
    float ambient = 0.5f;  // 0: only the sun lights; 1: flat colours, no shading
    // Ambient comes from a sky above and a bounce from the ground below, so that faces turned
    // away from the sun still read as the colour they are.
    glm::vec3 skyColour{0.92f, 0.96f, 1.0f};
    glm::vec3 groundColour{0.80f, 0.76f, 0.70f};
    float rim = 0.25f;  // soft light around silhouettes
};

// Soft blob shadows under every instance that casts one, laid on the plane y = height.
struct GroundShadows {
    float height = 0.0f;
    float strength = 0.5f;
    glm::vec3 colour{0.10f, 0.12f, 0.25f};
};

struct Sprite {
    glm::mat4 model{1.0f};  // a unit quad centred on the origin, scaled to the item in canvas units
    std::string picture = "white";
    glm::vec4 colour{1.0f};
    int sortingOrder = 0;
};

enum class FillDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct FillImage {
    glm::mat4 model{1.0f};
    std::string picture = "white";
    glm::vec4 colour{1.0f};
    float fill = 1.0f;  // fraction shown, clamped to 0..1
    FillDirection direction = FillDirection::LeftToRight;
    int sortingOrder = 0;
};

enum class TextAlign : std::uint8_t { Left, Centre, Right };

struct TextLabel {
    std::string text;  // UTF-8; '\n' starts a new line
    // Places the label's anchor: the text line is centred vertically on it and aligned to it
    // horizontally. Letters are sized by `height`, in the model's units (canvas units for an
    // unscaled model).
    glm::mat4 model{1.0f};
    float height = 6.0f;  // a line of text; capitals stand about two thirds of it
    // Text wider or taller than this box (in the model's units, placed by `align` about the
    // anchor) is drawn smaller until it fits; a side of 0 sets no limit.
    glm::vec2 box{0.0f};
    glm::vec4 colour{1.0f};
    TextAlign align = TextAlign::Centre;
    glm::vec4 outlineColour{0.0f};  // a dark outline keeps a label legible over the 3D world
    float outlineWidth = 0.0f;  // fraction of the height; up to about 0.15
    glm::vec4 shadowColour{0.0f};  // drop shadow, off while transparent
    glm::vec2 shadowOffset{0.0f, -0.06f};  // fraction of the height
    int sortingOrder = 0;
};

// A screen-covering UI layer. Canvas space: origin at the screen centre, y up, 100 units tall,
// 100 * width / height wide. Within a canvas the 2D items draw by sorting order (higher on
// top), then sprites before fill images before texts, then in list order.
struct Canvas {
    int sortingOrder = 0;
    // 3D models in canvas space, drawn with an orthographic view of the canvas, depth-tested
    // among themselves (+z goes into the screen). They draw over every 2D item whose sorting
    // order is below modelsSortingOrder and under the rest.
    std::vector<MeshInstance> models;
    int modelsSortingOrder = std::numeric_limits<int>::max();
    glm::vec3 modelLightDirection{0.35f, -0.6f, 0.75f};
    std::vector<Sprite> sprites;
    std::vector<FillImage> fills;
    std::vector<TextLabel> texts;

    void clear();
};

struct DrawList {
    Camera camera;
    Light light;
    GroundShadows shadows;
    std::vector<MeshInstance> meshes;
    // Shapes that are not drawn but lay a blob shadow like a mesh would: a figure's footprint,
    // one soft shadow for all its parts.
    std::vector<MeshInstance> shadowCasters;
    std::vector<Canvas> canvases;

    // Empties the mesh list and every canvas's items for the next frame, keeping their memory;
    // the canvases themselves stay (resize `canvases` to change how many there are).
    void clear();
};

}  // namespace escort::render

/*
 * GLSL source text, held as string constants in vertex and fragment pairs. Each vertex body passes
 * values on through outs that the fragment body of its pair must declare with the same names and
 * types, or the program does not link. The attribute locations are a contract with the code that
 * sets up the vertex arrays: UiPass points 0 to 4 at the fields of UiVertex. Uniforms are found by
 * name, so one renamed here but not at its lookup gets location -1, and GL silently ignores writes
 * to it.
 */
#pragma once
// GLSL bodies shared by desktop GL 3.3 and GLES 3.0; shaderSource() adds the header. Keep to
// the common ground: explicit attribute and output locations, no implicit int-to-float.

#include <string_view>

namespace escort::render::shaders {

// Lit, instanced meshes: the world and the canvases' 3D models.
inline constexpr std::string_view meshVertex = R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormalMatrix0;
layout(location = 7) in vec3 aNormalMatrix1;
layout(location = 8) in vec3 aNormalMatrix2;
layout(location = 9) in vec4 aColour;
layout(location = 10) in float aGlow;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
// The same over a whole instance: nothing to interpolate.
flat out vec4 vColour;
flat out float vGlow;

void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
  vColour = aColour;
  vGlow = aGlow;
  gl_Position = uViewProjection * world;
}
)glsl";

// One shader serves both views through uViewer.w. At 1, eyeward is the vector to the eye and its
// length drives the haze; at 0 it is a fixed direction and the haze vanishes. The wrapped diffuse
// is 1 facing the light, a third side-on (0.5 / 1.5) and 0 from a cosine of -0.5 down. The step()
// keeps the shine off faces turned from the light. Haze comes after the glow, so glowing things
// fade with distance too. With uTransparent at 1 and no glow, an alpha of 0.4 rises to 0.82 where
// rim is 1.
inline constexpr std::string_view meshFragment = R"glsl(
in vec3 vWorldPosition;
in vec3 vNormal;
flat in vec4 vColour;
flat in float vGlow;

uniform vec3 uLightDirection;  // the way the light travels, normalised
uniform vec3 uLightColour;
uniform float uAmbient;
uniform vec3 uSkyColour;
uniform vec3 uGroundColour;
uniform float uRim;
// xyz: the eye (w = 1) or, for an orthographic view, the direction towards it (w = 0).
uniform vec4 uViewer;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform float uTransparent;

layout(location = 0) out vec4 fragColour;

void main() {
  vec3 n = normalize(vNormal);
  vec3 toLight = -uLightDirection;
  // Towards the eye: its distance, for the haze, and its direction, for the rim and the shine.
  vec3 eyeward = uViewer.xyz - vWorldPosition * uViewer.w;
  float eyewardSquared = dot(eyeward, eyeward);
  float inverseDistance = inversesqrt(eyewardSquared);
  vec3 toViewer = eyeward * inverseDistance;

  // Wrapped diffuse keeps the shadow side from going flat; the hemisphere ambient tints faces
  // by whether they look at the sky or the ground.
  float facingLight = dot(n, toLight);
  float diffuse = clamp((facingLight + 0.5) / 1.5, 0.0, 1.0);
  vec3 ambient = mix(uGroundColour, uSkyColour, n.y * 0.5 + 0.5) * uAmbient;
  vec3 direct = uLightColour * diffuse * (1.0 - uAmbient);

  float edge = 1.0 - clamp(dot(n, toViewer), 0.0, 1.0);
  float rim = edge * edge * edge;
  vec3 halfway = normalize(toLight + toViewer);
  // The 40th power of the highlight's cosine, by squaring: pow() costs many times more.
  float s2 = max(dot(n, halfway), 0.0);
  s2 *= s2;
  float s8 = s2 * s2;
  s8 *= s8;
  float s32 = s8 * s8;
  s32 *= s32;
  float shine = s32 * s8 * 0.18 * step(0.0, facingLight);

  vec3 colour = vColour.rgb * (ambient + direct) + uSkyColour * rim * uRim + vec3(shine);
  // Light itself is not shaded: a glowing thing shows its colour, only its rim a touch paler.
  colour = mix(colour, mix(vColour.rgb, vec3(1.0), rim * 0.35), vGlow);

  float distanceToEye = eyewardSquared * inverseDistance * uViewer.w;
  float fog = clamp((distanceToEye - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  colour = mix(colour, uFogColour, fog * uViewer.w);

  // Glass reads as glass when its silhouette thickens.
  float alpha = mix(vColour.a, 1.0, rim * 0.7 * uTransparent * (1.0 - vGlow));
  fragColour = vec4(colour, alpha);
}
)glsl";

// Soft round shadows laid on the ground under figures.
inline constexpr std::string_view blobShadowVertex = R"glsl(
layout(location = 0) in vec2 aCorner;     // -1..1
layout(location = 1) in vec4 aBlob;       // centre x, centre z, radius x, radius z
layout(location = 2) in float aStrength;

uniform mat4 uViewProjection;
uniform float uGroundHeight;

out vec2 vLocal;
out float vStrength;

void main() {
  vLocal = aCorner;
  vStrength = aStrength;
  vec3 world = vec3(aBlob.x + aCorner.x * aBlob.z, uGroundHeight, aBlob.y + aCorner.y * aBlob.w);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)glsl";

// The quad spans -1..1 on both axes, so its corners lie about 1.41 from the centre and get no
// alpha, which leaves an ellipse shaped by the two radii. Strength is full out to 0.45, half at
// 0.725 and gone at 1. The colour is not multiplied by the alpha, unlike in uiFragment, so this
// pass needs a different blend function.
inline constexpr std::string_view blobShadowFragment = R"glsl(
in vec2 vLocal;
in float vStrength;

uniform vec3 uShadowColour;

layout(location = 0) out vec4 fragColour;

void main() {
  float d = length(vLocal);
  float core = 1.0 - smoothstep(0.45, 1.0, d);
  fragColour = vec4(uShadowColour, vStrength * core);
}
)glsl";

// Canvas quads: pictures from the atlas tinted by their colour, and distance-field letters.
inline constexpr std::string_view uiVertex = R"glsl(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aShading;

uniform mat4 uProjection;

out vec2 vUv;
out vec4 vColour;
out vec4 vOutline;
out vec4 vShading;

void main() {
  vUv = aUv;
  vColour = aColour;
  vOutline = aOutline;
  vShading = aShading;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)glsl";

// vShading.x picks the branch: below 0.5 a picture, otherwise a letter. For letters y is the field
// value at the edge of the body, z the one at the outer edge of the outline, and w scales the
// softness; z must lie below y for an outline to show. fwidth() keeps the soft edge about a pixel
// wide at any scale, and the 0.004 floor keeps the two limits of smoothstep apart where the field
// is flat. The ring excludes the body, so the weights never sum past 1: body 0.25 and outer 1 give
// ring 0.75.
inline constexpr std::string_view uiFragment = R"glsl(
in vec2 vUv;
in vec4 vColour;
in vec4 vOutline;
in vec4 vShading;

uniform sampler2D uAtlas;

layout(location = 0) out vec4 fragColour;  // premultiplied

void main() {
  vec4 texel = texture(uAtlas, vUv);
  if (vShading.x < 0.5) {
    fragColour = texel * vec4(vColour.rgb * vColour.a, vColour.a);
    return;
  }
  // A letter: the distance field's alpha crosses the edge value at the outline of the glyph.
  float d = texel.a;
  float blur = max(fwidth(d) * 0.7, 0.004) * vShading.w;
  float body = smoothstep(vShading.y - blur, vShading.y + blur, d);
  float outer = smoothstep(vShading.z - blur, vShading.z + blur, d);
  float ring = max(outer - body, 0.0);
  fragColour = vec4(vColour.rgb * vColour.a * body + vOutline.rgb * vOutline.a * ring,
                    vColour.a * body + vOutline.a * ring);
}
)glsl";

}  // namespace escort::render::shaders

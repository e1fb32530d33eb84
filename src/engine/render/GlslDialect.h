#pragma once
// Our shaders are written once, in the common ground of GLSL 3.30 and GLSL ES 3.00; only the
// header differs between a desktop context and a phone's.

#include <string>
#include <string_view>

namespace escort::render {

enum class GlslDialect { Desktop330, Es300 };
enum class ShaderStage { Vertex, Fragment };

// The full source handed to the driver: the dialect's #version and precision lines, then body.
std::string shaderSource(GlslDialect dialect, ShaderStage stage, std::string_view body);

// Which dialect a context speaks, from its GL_VERSION string ("OpenGL ES 3.0 ..." on phones).
GlslDialect dialectForVersionString(std::string_view glVersion);

}  // namespace escort::render

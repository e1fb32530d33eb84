#include "engine/render/GlslDialect.h"

namespace escort::render {

std::string shaderSource(GlslDialect dialect, ShaderStage stage, std::string_view body)
{
    std::string source;
    if (dialect == GlslDialect::Desktop330) {
        source = "#version 330 core\n";
    } else {
        // ES fragment shaders have no default float precision; highp keeps world positions and
        // atlas coordinates exact on phones that have it (all ES 3.0 devices must).
        source = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
        if (stage == ShaderStage::Fragment) source += "precision mediump sampler2D;\n";
    }
    source += "#line 1\n";
    source += body;
    return source;
}

GlslDialect dialectForVersionString(std::string_view glVersion)
{
    return glVersion.starts_with("OpenGL ES") ? GlslDialect::Es300 : GlslDialect::Desktop330;
}

}  // namespace escort::render

// One GLSL body per shader, two headers: desktop GL 3.3 core and GLES 3.0 for phones. Both
// must be shaders the drivers accept, and the whole renderer must run on a GLES context.

#include <cstring>

#include "RenderHarness.h"
#include "engine/render/GlslDialect.h"
#include "engine/render/ShaderBodies.h"
#include "engine/render/ShaderProgram.h"

namespace escort::render::testing {
namespace {

// Checks the shader text that is handed to the driver, then the driver's verdict on it, then a
// drawn frame. The table of bodies feeds the header test, which needs no GL context, and the two
// compile tests, which use the context of the RenderTest fixture. Tests that need a dialect the
// context lacks skip instead of failing. The last test opens its own window, because it must
// choose the graphics API itself.
struct Body {
    const char* name;
    ShaderStage stage;
    // A view, not a copy: the shader text must outlive the table.
    std::string_view source;
};

const Body bodies[] = {
    {"mesh vertex", ShaderStage::Vertex, shaders::meshVertex},
    {"mesh fragment", ShaderStage::Fragment, shaders::meshFragment},
    {"blob shadow vertex", ShaderStage::Vertex, shaders::blobShadowVertex},
    {"blob shadow fragment", ShaderStage::Fragment, shaders::blobShadowFragment},
    {"ui vertex", ShaderStage::Vertex, shaders::uiVertex},
    {"ui fragment", ShaderStage::Fragment, shaders::uiFragment},
};

TEST(ShaderHeaders, EachDialectStartsWithItsOwnVersionAndTheBodyAddsNone)
{
    for (const Body& body : bodies) {
        // GLSL wants the version directive ahead of all other code, so one inside a body would
        // land after the header and be rejected.
        EXPECT_EQ(body.source.find("#version"), std::string_view::npos) << body.name;
        const std::string desktop = shaderSource(GlslDialect::Desktop330, body.stage, body.source);
        const std::string es = shaderSource(GlslDialect::Es300, body.stage, body.source);
        EXPECT_TRUE(desktop.starts_with("#version 330 core\n")) << body.name;
        EXPECT_TRUE(es.starts_with("#version 300 es\n")) << body.name;
        // GLSL ES gives fragment shaders no default float precision, so without this line their
        // plain floats would not compile.
        EXPECT_NE(es.find("precision highp float;"), std::string::npos) << body.name;
        // The search covers the body too, so the word may not appear there even in a comment.
        EXPECT_EQ(desktop.find("precision"), std::string::npos) << body.name;
        EXPECT_TRUE(desktop.ends_with(body.source) && es.ends_with(body.source)) << body.name;
    }
}

TEST(ShaderHeaders, DialectFollowsTheContextVersionString)
{
    EXPECT_EQ(dialectForVersionString("OpenGL ES 3.2 Mesa 22.3.6"), GlslDialect::Es300);
    EXPECT_EQ(dialectForVersionString("4.5 (Core Profile) Mesa 22.3.6"), GlslDialect::Desktop330);
    EXPECT_EQ(dialectForVersionString(""), GlslDialect::Desktop330);
}

using ShaderCompile = RenderTest;

TEST_F(ShaderCompile, DesktopSourcesCompile)
{
    if (renderer().dialect() != GlslDialect::Desktop330) GTEST_SKIP() << "context is GLES";
    for (const Body& body : bodies) {
        // Comparing with an empty string, rather than testing a flag, puts the compile errors into
        // the failure message.
        EXPECT_EQ(compileErrors(body.stage, shaderSource(GlslDialect::Desktop330, body.stage, body.source)), "")
            << body.name;
    }
}

// A desktop context that offers GLSL ES 3.00 (ARB_ES3_compatibility, as Mesa does) compiles
// the phone variant with the ES rules, which are stricter about types and precision.
TEST_F(ShaderCompile, EsSourcesCompileWhereTheDriverSpeaksGlslEs)
{
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    bool es3 = renderer().dialect() == GlslDialect::Es300;
    // Stops at the first match, so a later name cannot overwrite the result; on a GLES context the
    // loop never runs.
    for (GLint i = 0; i < extensions && !es3; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        es3 = std::strcmp(name, "GL_ARB_ES3_compatibility") == 0;
    }
    if (!es3) GTEST_SKIP() << "this driver cannot compile GLSL ES 3.00";
    for (const Body& body : bodies) {
        EXPECT_EQ(compileErrors(body.stage, shaderSource(GlslDialect::Es300, body.stage, body.source)), "")
            << body.name;
    }
}

TEST_F(ShaderCompile, BrokenSourceReportsTheDriversLog)
{
    // The header is valid and only the undeclared name is wrong, so the errors must come from the
    // body.
    const std::string broken = shaderSource(renderer().dialect(), ShaderStage::Fragment, "void main() { nope; }");
    EXPECT_NE(compileErrors(ShaderStage::Fragment, broken), "");
    EXPECT_THROW(
        ShaderProgram("broken", renderer().dialect(), shaders::uiVertex, "void main() { nope; }"), ShaderError);
}

// The whole renderer on a real GLES 3.0 context: the phone path, end to end.
TEST(GlesContext, RendererDrawsTheSameFrame)
{
    platform::WindowSettings settings;
    settings.headless = true;
    settings.size = {90, 160};
    settings.api = platform::GraphicsApi::Es30;
    // Declared outside the try block so that the window lives on for the drawing below.
    std::unique_ptr<platform::Window> window;
    try {
        window = std::make_unique<platform::Window>(settings);
    } catch (const platform::GraphicsUnavailable& error) {
        GTEST_SKIP() << "no GLES 3.0 context here: " << error.what();
    }
    // An assertion, not an expectation: on a desktop context the rest would prove nothing about
    // GLES.
    ASSERT_TRUE(window->glVersion().starts_with("OpenGL ES")) << window->glVersion();
    Renderer renderer;
    EXPECT_EQ(renderer.dialect(), GlslDialect::Es300);
    DrawList frame = emptyFrame();
    frame.meshes.push_back({MeshKind::Box, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 5)), {1, 0, 0, 1}});
    frame.canvases.resize(1);
    frame.canvases[0].sprites.push_back({canvasRect({0, 40}, {60, 20}), "white", {0, 1, 0, 1}});
    renderer.drawFrame(frame, window->drawableSize());
    const RgbaImage image = window->readPixels();
    // The middle of the 90 by 160 frame. Lighting alters the box's red, so only a lower bound is
    // checked, while sprite and background must match their colours closely.
    EXPECT_GT(pixel(image, 45, 80).x, 0.5f);
    EXPECT_TRUE(near(pixel(image, 45, 5), {0, 1, 0, 1}));
    EXPECT_TRUE(near(pixel(image, 2, 158), {0, 0, 1, 1}));
    window.reset();
}

}  // namespace
}  // namespace escort::render::testing

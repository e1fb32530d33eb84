/*
 * Turns GLSL text into driver objects and reports failures with the driver's own log. Both the
 * constructor and compileErrors go through compile, which signals failure by returning 0; the
 * first then throws, the second hands back the text. All of it needs a current GL context. The
 * setters write to whichever program is in use, so use() has to come before them.
 */
#include "engine/render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace escort::render {
namespace {

GLenum glStage(ShaderStage stage)
{
    return stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
}

std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zeroed byte keeps this a valid empty string when the driver reports a length of 0.
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.data();
}

// Returns the shader name, or 0 with `errors` filled in.
GLuint compile(ShaderStage stage, const std::string& source, std::string& errors)
{
    const GLuint shader = glCreateShader(glStage(stage));
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    errors = shaderLog(shader);
    // compileErrors treats an empty string as success, so a failure without a log still needs some
    // text.
    if (errors.empty()) errors = "compile failed with no log";
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::string compileErrors(ShaderStage stage, const std::string& source)
{
    std::string errors;
    const GLuint shader = compile(stage, source, errors);
    if (shader != 0) glDeleteShader(shader);
    return errors;
}

ShaderProgram::ShaderProgram(
    std::string_view name, GlslDialect dialect, std::string_view vertexBody, std::string_view fragmentBody)
{
    std::string errors;
    const GLuint vertex = compile(ShaderStage::Vertex, shaderSource(dialect, ShaderStage::Vertex, vertexBody), errors);
    if (vertex == 0) throw ShaderError(std::string(name) + " vertex shader: " + errors);
    const GLuint fragment =
        compile(ShaderStage::Fragment, shaderSource(dialect, ShaderStage::Fragment, fragmentBody), errors);
    if (fragment == 0) {
        // The vertex shader is a bare GL name with no owner, so it must be deleted by hand before
        // the throw.
        glDeleteShader(vertex);
        throw ShaderError(std::string(name) + " fragment shader: " + errors);
    }
    program_ = GlProgram(glCreateProgram());
    glAttachShader(program_.get(), vertex);
    glAttachShader(program_.get(), fragment);
    glLinkProgram(program_.get());
    // Deleting an attached shader only marks it; GL frees it along with the program. Doing so
    // before the status check covers a failed link as well.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_.get(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program_.get(), length, nullptr, log.data());
        throw ShaderError(std::string(name) + " link: " + log.data());
    }
}

void setUniform(GLint location, float value)
{
    glUniform1f(location, value);
}
void setUniform(GLint location, int value)
{
    glUniform1i(location, value);
}
void setUniform(GLint location, const glm::vec3& value)
{
    glUniform3fv(location, 1, glm::value_ptr(value));
}
void setUniform(GLint location, const glm::vec4& value)
{
    glUniform4fv(location, 1, glm::value_ptr(value));
}
void setUniform(GLint location, const glm::mat4& value)
{
    // No transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace escort::render

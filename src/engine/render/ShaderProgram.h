#pragma once
// A linked vertex + fragment program built from one GLSL body per stage.

#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/render/GlObject.h"
#include "engine/render/GlslDialect.h"

namespace escort::render {

struct ShaderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ShaderProgram {
public:
    // Compiles and links; throws ShaderError carrying the driver's log, naming the program.
    ShaderProgram(
        std::string_view name, GlslDialect dialect, std::string_view vertexBody, std::string_view fragmentBody);

    void use() const { glUseProgram(program_.get()); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_.get(), name); }
    GLuint id() const { return program_.get(); }

private:
    GlProgram program_;
};

void setUniform(GLint location, float value);
void setUniform(GLint location, int value);
void setUniform(GLint location, const glm::vec3& value);
void setUniform(GLint location, const glm::vec4& value);
void setUniform(GLint location, const glm::mat4& value);

// Compiles one stage and returns the driver's log on failure (empty on success). Lets tests ask
// whether a source is valid without building a whole program.
std::string compileErrors(ShaderStage stage, const std::string& source);

}  // namespace escort::render

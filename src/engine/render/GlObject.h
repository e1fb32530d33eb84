/*
 * One template holds a GL name and passes it to the delete function in its template argument when
 * the handle is reset, overwritten or destroyed. The gl_delete wrappers give GL's differing delete
 * calls one signature, and make each alias a type of its own, so a buffer handle cannot be moved
 * into a texture's. The context must still be current when a handle that holds a name goes.
 */
#pragma once
// Owning handles for GL names, so that buffers, textures and programs go away with their
// owner. Move-only; a zero name is "nothing".

#include <utility>

#include "engine/render/Gl.h"

namespace escort::render {

template <void (*Delete)(GLuint)> class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GLuint name) : name_(name) { }
    ~GlObject() { reset(); }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GlObject(GlObject&& other) noexcept : name_(std::exchange(other.name_, 0)) { }
    GlObject& operator=(GlObject&& other) noexcept
    {
        // Without this test, moving a handle onto itself would delete its name and leave it empty.
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void reset()
    {
        if (name_ != 0) Delete(name_);
        // Zeroed so that a second reset, or the destructor afterwards, deletes nothing.
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

namespace gl_delete {
inline void buffer(GLuint name)
{
    glDeleteBuffers(1, &name);
}
inline void vertexArray(GLuint name)
{
    glDeleteVertexArrays(1, &name);
}
inline void texture(GLuint name)
{
    glDeleteTextures(1, &name);
}
inline void program(GLuint name)
{
    glDeleteProgram(name);
}
inline void framebuffer(GLuint name)
{
    glDeleteFramebuffers(1, &name);
}
inline void renderbuffer(GLuint name)
{
    glDeleteRenderbuffers(1, &name);
}
}  // namespace gl_delete

using GlBuffer = GlObject<gl_delete::buffer>;
using GlVertexArray = GlObject<gl_delete::vertexArray>;
using GlTexture = GlObject<gl_delete::texture>;
using GlProgram = GlObject<gl_delete::program>;
using GlFramebuffer = GlObject<gl_delete::framebuffer>;
using GlRenderbuffer = GlObject<gl_delete::renderbuffer>;

GlBuffer makeBuffer();
GlVertexArray makeVertexArray();
GlTexture makeTexture();

}  // namespace escort::render

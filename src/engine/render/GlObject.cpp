/*
 * Each maker asks GL for one new name and hands it straight to an owning handle; a context must be
 * current.
 */
#include "engine/render/GlObject.h"

namespace escort::render {

GlBuffer makeBuffer()
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    return GlBuffer(name);
}

GlVertexArray makeVertexArray()
{
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return GlVertexArray(name);
}

GlTexture makeTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    return GlTexture(name);
}

}  // namespace escort::render

// GL's functions the engine calls, by their own names. Each is found as soon as SDL makes a
// context (loadGlFunctions, from SdlEntryPoints.cpp) and kept: GL objects let go of after their
// window has closed then still reach GL, which ignores them with no context current, as a
// linked GL does. A new call of another GL function fails to link until it has its entry here.
#include "engine/platform/loader/GlFunctions.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/platform/loader/SdlLibrary.h"
#include "engine/render/Gl.h"

namespace escort::platform {
namespace {

// A function's name, known when the program is built, as a template argument.
template <std::size_t N> struct FunctionName {
    // N counts the closing zero, so the copy is a complete C string: "glClear" gives N = 8.
    constexpr FunctionName(const char (&spelled)[N]) { std::copy_n(spelled, N, text); }
    // Public, as C++ requires of a class used as a template argument. Such an argument has static
    // storage, so a pointer to this text stays valid for the whole run.
    char text[N];
};

// Ties a name to the place its address is stored, without the function's type, so that functions
// of different types fit in one list.
struct Slot {
    const char* name;
    void** address;
};

// Every GL function below, listed before main() runs.
std::vector<Slot>& slots()
{
    // Made on first use, because the entries add themselves during static initialization, whose
    // order among them is not fixed. A plain global might not be built yet when the first one
    // arrives.
    static std::vector<Slot> all;
    return all;
}

template <auto Declared, FunctionName Name> struct Entry {
    // One per function, shared by all its calls. It stays null until loadGlFunctions or a first
    // call through gl() fills it, and nothing sets it back to null.
    static inline void* address = nullptr;
    // Adding the slot is a side effect of initializing this flag. push_back returns nothing, so
    // the comma supplies the value true.
    static inline const bool listed = (slots().push_back({Name.text, &address}), true);
};

// The function GL gave for `Declared`, typed as its header declares it. Called before any
// window has made a context, it is looked for at once, and throws as glFunction does.
template <auto Declared, FunctionName Name> auto gl()
{
    using Found = Entry<Declared, Name>;
    // A static member of a class template comes into being only if something uses it. Without this
    // mention the slot would never be listed, and loadGlFunctions would pass the function by.
    static_cast<void>(Found::listed);
    if (Found::address == nullptr) Found::address = glFunction(Name.text);
    // Declared gives only the type here; the address is the one found. A library hands out
    // functions as plain void pointers, so the cast restores the parameters and result.
    return reinterpret_cast<decltype(Declared)>(Found::address);
}

}  // namespace

// Runs again for each new context and overwrites the addresses found before, since another context
// may come from another driver or API.
void loadGlFunctions()
{
    // If glFunction throws, the slots before the missing one already hold new addresses and the
    // rest keep their old ones. SDL_GL_CreateContext catches this and gives up the context.
    for (const Slot& slot : slots()) *slot.address = glFunction(slot.name);
}

}  // namespace escort::platform

using escort::platform::gl;

extern "C" {

// The pattern of every entry below: the template arguments are this definition's address, for its
// type, and the name to look up. The call goes to the address found, so it does not come back
// here. Nothing checks the spelling of the name when building; a wrong one shows only when it is
// looked up.
void glActiveTexture(GLenum texture)
{
    gl<&glActiveTexture, "glActiveTexture">()(texture);
}
void glAttachShader(GLuint program, GLuint shader)
{
    gl<&glAttachShader, "glAttachShader">()(program, shader);
}
void glBindBuffer(GLenum target, GLuint buffer)
{
    gl<&glBindBuffer, "glBindBuffer">()(target, buffer);
}
void glBindFramebuffer(GLenum target, GLuint framebuffer)
{
    gl<&glBindFramebuffer, "glBindFramebuffer">()(target, framebuffer);
}
void glBindTexture(GLenum target, GLuint texture)
{
    gl<&glBindTexture, "glBindTexture">()(target, texture);
}
void glBindVertexArray(GLuint array)
{
    gl<&glBindVertexArray, "glBindVertexArray">()(array);
}
void glBlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha)
{
    gl<&glBlendFuncSeparate, "glBlendFuncSeparate">()(sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha);
}
void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    gl<&glBufferData, "glBufferData">()(target, size, data, usage);
}
// The depth part obeys glDepthMask: with depth writes off, clearing the depth buffer changes
// nothing.
void glClear(GLbitfield mask)
{
    gl<&glClear, "glClear">()(mask);
}
void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    gl<&glClearColor, "glClearColor">()(red, green, blue, alpha);
}
void glCompileShader(GLuint shader)
{
    gl<&glCompileShader, "glCompileShader">()(shader);
}
// The first pair of brackets fetches the typed pointer, the second calls it. Entries with a result
// must return it; here 0 means no program was made.
GLuint glCreateProgram(void)
{
    return gl<&glCreateProgram, "glCreateProgram">()();
}
GLuint glCreateShader(GLenum type)
{
    return gl<&glCreateShader, "glCreateShader">()(type);
}
void glCullFace(GLenum mode)
{
    gl<&glCullFace, "glCullFace">()(mode);
}
// Owners may delete their objects after the window has closed. That works because the address is
// still held; if closing cleared it, this would start a new lookup with no context to ask.
void glDeleteBuffers(GLsizei n, const GLuint* buffers)
{
    gl<&glDeleteBuffers, "glDeleteBuffers">()(n, buffers);
}
void glDeleteProgram(GLuint program)
{
    gl<&glDeleteProgram, "glDeleteProgram">()(program);
}
void glDeleteShader(GLuint shader)
{
    gl<&glDeleteShader, "glDeleteShader">()(shader);
}
void glDeleteTextures(GLsizei n, const GLuint* textures)
{
    gl<&glDeleteTextures, "glDeleteTextures">()(n, textures);
}
void glDeleteVertexArrays(GLsizei n, const GLuint* arrays)
{
    gl<&glDeleteVertexArrays, "glDeleteVertexArrays">()(n, arrays);
}
void glDepthFunc(GLenum func)
{
    gl<&glDepthFunc, "glDepthFunc">()(func);
}
void glDepthMask(GLboolean flag)
{
    gl<&glDepthMask, "glDepthMask">()(flag);
}
void glDisable(GLenum cap)
{
    gl<&glDisable, "glDisable">()(cap);
}
void glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instancecount)
{
    gl<&glDrawArraysInstanced, "glDrawArraysInstanced">()(mode, first, count, instancecount);
}
// With an index buffer bound, the indices argument is a byte offset written as a pointer, so it is
// passed on and never read here.
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    gl<&glDrawElements, "glDrawElements">()(mode, count, type, indices);
}
void glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instancecount)
{
    gl<&glDrawElementsInstanced, "glDrawElementsInstanced">()(mode, count, type, indices, instancecount);
}
void glEnable(GLenum cap)
{
    gl<&glEnable, "glEnable">()(cap);
}
void glEnableVertexAttribArray(GLuint index)
{
    gl<&glEnableVertexAttribArray, "glEnableVertexAttribArray">()(index);
}
void glFinish(void)
{
    gl<&glFinish, "glFinish">()();
}
void glFrontFace(GLenum mode)
{
    gl<&glFrontFace, "glFrontFace">()(mode);
}
void glGenBuffers(GLsizei n, GLuint* buffers)
{
    gl<&glGenBuffers, "glGenBuffers">()(n, buffers);
}
void glGenTextures(GLsizei n, GLuint* textures)
{
    gl<&glGenTextures, "glGenTextures">()(n, textures);
}
void glGenVertexArrays(GLsizei n, GLuint* arrays)
{
    gl<&glGenVertexArrays, "glGenVertexArrays">()(n, arrays);
}
void glGetIntegerv(GLenum pname, GLint* data)
{
    gl<&glGetIntegerv, "glGetIntegerv">()(pname, data);
}
void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog)
{
    gl<&glGetProgramInfoLog, "glGetProgramInfoLog">()(program, bufSize, length, infoLog);
}
void glGetProgramiv(GLuint program, GLenum pname, GLint* params)
{
    gl<&glGetProgramiv, "glGetProgramiv">()(program, pname, params);
}
void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog)
{
    gl<&glGetShaderInfoLog, "glGetShaderInfoLog">()(shader, bufSize, length, infoLog);
}
void glGetShaderiv(GLuint shader, GLenum pname, GLint* params)
{
    gl<&glGetShaderiv, "glGetShaderiv">()(shader, pname, params);
}
// May be null, as when no context is current; Window's constructor turns that into an empty
// string.
const GLubyte* glGetString(GLenum name)
{
    return gl<&glGetString, "glGetString">()(name);
}
const GLubyte* glGetStringi(GLenum name, GLuint index)
{
    return gl<&glGetStringi, "glGetStringi">()(name, index);
}
// Gives -1 for a name the linked program does not use. The glUniform calls ignore location -1, so
// a misspelled uniform shows no error.
GLint glGetUniformLocation(GLuint program, const GLchar* name)
{
    return gl<&glGetUniformLocation, "glGetUniformLocation">()(program, name);
}
void glLinkProgram(GLuint program)
{
    gl<&glLinkProgram, "glLinkProgram">()(program);
}
void glPixelStorei(GLenum pname, GLint param)
{
    gl<&glPixelStorei, "glPixelStorei">()(pname, param);
}
void glPolygonOffset(GLfloat factor, GLfloat units)
{
    gl<&glPolygonOffset, "glPolygonOffset">()(factor, units);
}
// The caller's memory must hold the whole result: 540x960 pixels of four bytes each take 2,073,600
// bytes. Rows are also padded as glPixelStorei's pack alignment says.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels)
{
    gl<&glReadPixels, "glReadPixels">()(x, y, width, height, format, type, pixels);
}
// The parameter types must match the GL header's exactly, const for const, or this would clash
// with the header's declaration. A null length means that each string ends in a zero.
void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length)
{
    gl<&glShaderSource, "glShaderSource">()(shader, count, string, length);
}
void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
    GLenum format, GLenum type, const void* pixels)
{
    gl<&glTexImage2D, "glTexImage2D">()(target, level, internalformat, width, height, border, format, type, pixels);
}
void glTexParameteri(GLenum target, GLenum pname, GLint param)
{
    gl<&glTexParameteri, "glTexParameteri">()(target, pname, param);
}
void glUniform1f(GLint location, GLfloat v0)
{
    gl<&glUniform1f, "glUniform1f">()(location, v0);
}
void glUniform1i(GLint location, GLint v0)
{
    gl<&glUniform1i, "glUniform1i">()(location, v0);
}
void glUniform2fv(GLint location, GLsizei count, const GLfloat* value)
{
    gl<&glUniform2fv, "glUniform2fv">()(location, count, value);
}
void glUniform3fv(GLint location, GLsizei count, const GLfloat* value)
{
    gl<&glUniform3fv, "glUniform3fv">()(location, count, value);
}
void glUniform4fv(GLint location, GLsizei count, const GLfloat* value)
{
    gl<&glUniform4fv, "glUniform4fv">()(location, count, value);
}
void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    gl<&glUniformMatrix4fv, "glUniformMatrix4fv">()(location, count, transpose, value);
}
void glUseProgram(GLuint program)
{
    gl<&glUseProgram, "glUseProgram">()(program);
}
// A divisor of 0 moves the attribute on for each vertex, 1 for each instance; it matters to the
// instanced draws above.
void glVertexAttribDivisor(GLuint index, GLuint divisor)
{
    gl<&glVertexAttribDivisor, "glVertexAttribDivisor">()(index, divisor);
}
// Like the indices of glDrawElements, the pointer is a byte offset, here into the buffer bound to
// GL_ARRAY_BUFFER at the time of the call.
void glVertexAttribPointer(
    GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer)
{
    gl<&glVertexAttribPointer, "glVertexAttribPointer">()(index, size, type, normalized, stride, pointer);
}
// Counted in framebuffer pixels, not window units: a 540x960 window with a 1080x1920 drawable
// needs the larger pair to be filled.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    gl<&glViewport, "glViewport">()(x, y, width, height);
}

}  // extern "C"

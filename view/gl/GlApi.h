/*
 * Describes the GL functions once, as a macro list, and expands that list wherever code per
 * function is needed: here into the pointers of Api, and in load() into the lookups that fill
 * them. A function added to the list therefore gains both its member and its lookup.
 * GL_GLES_PROTOTYPES has to be set to 0 before gl3.h is included, since the header then gives the
 * types and constants but declares no functions that could be called directly and need linking.
 * Calls go through a filled Api instead, once load() has returned an empty string.
 */
#pragma once
// The OpenGL ES 3.0 entry points the renderer calls, loaded at run time through the front
// end's loader (SDL_GL_GetProcAddress in the window, the browser's WebGL 2 on the page). No
// program links a GL library: `pursuit run` and the other headless commands share the
// executable with the window and must start on a machine without one.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace view::gl {

// Every entry point, as X(return, name, parameters).
#define PURSUIT_GL_FUNCTIONS(X)                                                                    \
    X(void, ActiveTexture, (GLenum))                                                               \
    X(void, AttachShader, (GLuint, GLuint))                                                        \
    X(void, BindAttribLocation, (GLuint, GLuint, const GLchar*))                                   \
    X(void, BindBuffer, (GLenum, GLuint))                                                          \
    X(void, BindFramebuffer, (GLenum, GLuint))                                                     \
    X(void, BindTexture, (GLenum, GLuint))                                                         \
    X(void, BindVertexArray, (GLuint))                                                             \
    X(void, BlendFunc, (GLenum, GLenum))                                                           \
    X(void, BlendFuncSeparate, (GLenum, GLenum, GLenum, GLenum))                                   \
    X(void, BufferData, (GLenum, GLsizeiptr, const void*, GLenum))                                 \
    X(void, BufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))                            \
    X(GLenum, CheckFramebufferStatus, (GLenum))                                                    \
    X(void, Clear, (GLbitfield))                                                                   \
    X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                      \
    X(void, ClearDepthf, (GLfloat))                                                                \
    X(void, ColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                               \
    X(void, CompileShader, (GLuint))                                                               \
    X(GLuint, CreateProgram, ())                                                                   \
    X(GLuint, CreateShader, (GLenum))                                                              \
    X(void, CullFace, (GLenum))                                                                    \
    X(void, DeleteBuffers, (GLsizei, const GLuint*))                                               \
    X(void, DeleteFramebuffers, (GLsizei, const GLuint*))                                          \
    X(void, DeleteProgram, (GLuint))                                                               \
    X(void, DeleteShader, (GLuint))                                                                \
    X(void, DeleteTextures, (GLsizei, const GLuint*))                                              \
    X(void, DeleteVertexArrays, (GLsizei, const GLuint*))                                          \
    X(void, DepthFunc, (GLenum))                                                                   \
    X(void, DepthMask, (GLboolean))                                                                \
    X(void, Disable, (GLenum))                                                                     \
    X(void, DrawArrays, (GLenum, GLint, GLsizei))                                                  \
    X(void, DrawArraysInstanced, (GLenum, GLint, GLsizei, GLsizei))                                \
    X(void, DrawBuffers, (GLsizei, const GLenum*))                                                 \
    X(void, DrawElementsInstanced, (GLenum, GLsizei, GLenum, const void*, GLsizei))                \
    X(void, Enable, (GLenum))                                                                      \
    X(void, EnableVertexAttribArray, (GLuint))                                                     \
    X(void, Finish, ())                                                                            \
    X(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                         \
    X(void, FrontFace, (GLenum))                                                                   \
    X(void, GenBuffers, (GLsizei, GLuint*))                                                        \
    X(void, GenFramebuffers, (GLsizei, GLuint*))                                                   \
    X(void, GenTextures, (GLsizei, GLuint*))                                                       \
    X(void, GenVertexArrays, (GLsizei, GLuint*))                                                   \
    X(GLenum, GetError, ())                                                                        \
    X(void, GetIntegerv, (GLenum, GLint*))                                                         \
    X(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                               \
    X(void, GetProgramiv, (GLuint, GLenum, GLint*))                                                \
    X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                \
    X(void, GetShaderiv, (GLuint, GLenum, GLint*))                                                 \
    X(const GLubyte*, GetString, (GLenum))                                                         \
    X(GLint, GetUniformLocation, (GLuint, const GLchar*))                                          \
    X(void, LinkProgram, (GLuint))                                                                 \
    X(void, PixelStorei, (GLenum, GLint))                                                          \
    X(void, PolygonOffset, (GLfloat, GLfloat))                                                     \
    X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                   \
    X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                             \
    X(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                   \
    X(void, TexImage2D,                                                                            \
      (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))                \
    X(void, TexParameteri, (GLenum, GLenum, GLint))                                                \
    X(void, TexSubImage2D,                                                                         \
      (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*))                \
    X(void, Uniform1f, (GLint, GLfloat))                                                           \
    X(void, Uniform1i, (GLint, GLint))                                                             \
    X(void, Uniform2f, (GLint, GLfloat, GLfloat))                                                  \
    X(void, Uniform3f, (GLint, GLfloat, GLfloat, GLfloat))                                         \
    X(void, Uniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))                                \
    X(void, UniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*))                         \
    X(void, UseProgram, (GLuint))                                                                  \
    X(void, VertexAttribDivisor, (GLuint, GLuint))                                                 \
    X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))         \
    X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))

// A plain table of function pointers that owns nothing. Members carry the GL name without its
// prefix, so glClear is called as api.Clear(mask), with the arguments checked by the compiler as
// for an ordinary function. Until load() has filled it, a fresh table holds only null pointers,
// and calling through one is undefined behaviour. After a failed load the table is partly filled:
// if glBufferData were missing, the entries listed before it, such as BindBuffer, would be set,
// while BufferData and those after it would still be null. Check the returned string before using
// any member.
struct Api {
// Turns one row of the list into one member: X(void, Clear, (GLbitfield)) becomes a pointer named
// Clear to a function taking a GLbitfield and returning void, set to nullptr. The parameter list
// travels with its own parentheses, so the commas inside it do not split the macro's arguments,
// and an empty one is written as (). GL_APIENTRY gives the pointer the calling convention of the
// GL library, and the cast in load() must use the same one. The semicolon belongs here because the
// rows have no separators of their own.
#define PURSUIT_GL_MEMBER(ret, name, params) ret(GL_APIENTRY* name) params = nullptr;
    // Members come out in the order of the list, which is also the order in which load() looks
    // them up. The types in a row must match the real GL signature exactly: load() casts whatever
    // address it receives to the type written there, so a wrong parameter compiles and only
    // misbehaves when called. The helper macro is undefined straight after use to keep it out of
    // the files that include this header, while the list itself has to stay defined, because
    // load() expands it again with a macro of its own.
    PURSUIT_GL_FUNCTIONS(PURSUIT_GL_MEMBER)
#undef PURSUIT_GL_MEMBER
};

using ProcLoader = void* (*)(const char* name);

// Fills `api` through `loader`; the name of the first entry point missing, or empty when all
// were found.
std::string load(Api& api, ProcLoader loader);

} // namespace view::gl

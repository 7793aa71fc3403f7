/*
 * Compiles the vertex stage, then the fragment stage, and links the two. The first step that fails
 * writes its log to the caller's string, deletes the GL objects made so far and yields 0. On
 * success the caller owns the returned program and the string is left untouched.
 */
#include "view/gl/Program.h"

#include "view/gl/GlApi.h"

#include <vector>

namespace view::gl {

namespace {

GLuint stage(const Api& gl, GLenum kind, const char* source, std::string& error) {
    const GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok)
        return s;
    GLint length = 0;
    gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so log.data() is a valid empty string even when the reported
    // length is 0.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    gl.GetShaderInfoLog(s, length, nullptr, log.data());
    error =
        std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    gl.DeleteShader(s);
    return 0;
}

} // namespace

std::uint32_t buildProgram(const Api& gl, const char* vertex, const char* fragment,
                           std::string& error) {
    const GLuint v = stage(gl, GL_VERTEX_SHADER, vertex, error);
    if (!v)
        return 0;
    const GLuint f = stage(gl, GL_FRAGMENT_SHADER, fragment, error);
    if (!f) {
        gl.DeleteShader(v);
        return 0;
    }
    const GLuint p = gl.CreateProgram();
    gl.AttachShader(p, v);
    gl.AttachShader(p, f);
    gl.LinkProgram(p);
    // GL only flags an attached shader for deletion and frees it with the program, so neither
    // outcome below has shaders left to release.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok)
        return p;
    GLint length = 0;
    gl.GetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    gl.GetProgramInfoLog(p, length, nullptr, log.data());
    error = std::string("link: ") + log.data();
    gl.DeleteProgram(p);
    return 0;
}

} // namespace view::gl

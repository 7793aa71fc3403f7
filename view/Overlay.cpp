/*
 * Collects 2D triangles in memory and draws them in batches, one texture to a batch. A frame runs
 * from begin through the shape calls to end; a change of texture sends the pending batch first,
 * which keeps shapes in the order they were issued. Untextured shapes sample a single point of a
 * "plain" texture, so they go through the same program and vertex layout as textured ones.
 */
#include "view/Overlay.h"

#include "view/Shaders.h"
#include "view/gl/GlApi.h"
#include "view/gl/Program.h"

#include <cstddef>
#include <string>

namespace view {

Overlay::Overlay(const gl::Api& gl) : gl_(gl) {
    std::string error;
    program_ = gl::buildProgram(gl_, shaders::kOverlayVertex, shaders::kOverlayFragment, error);
    // Without a program no buffers or textures are made here, and flush draws nothing.
    if (!program_)
        return;
    screenUniform_ = gl_.GetUniformLocation(program_, "uScreen");
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindVertexArray(vao_);
    // The buffer must be bound before the attribute pointers are set, because each pointer records
    // the buffer bound at that moment.
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    gl_.BindVertexArray(0);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = createTexture(white, 1, 1);
}

Overlay::~Overlay() {
    if (white_)
        gl_.DeleteTextures(1, &white_);
    if (vbo_)
        gl_.DeleteBuffers(1, &vbo_);
    if (vao_)
        gl_.DeleteVertexArrays(1, &vao_);
    if (program_)
        gl_.DeleteProgram(program_);
}

std::uint32_t Overlay::createTexture(const std::uint8_t* rgba, int width, int height) {
    GLuint t = 0;
    gl_.GenTextures(1, &t);
    gl_.BindTexture(GL_TEXTURE_2D, t);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

void Overlay::destroyTexture(std::uint32_t texture) {
    // The white texture is the fallback for plain shapes, so only the destructor deletes it.
    if (texture && texture != white_) {
        // Pending triangles must be drawn while their texture still exists.
        if (texture == texture_)
            flush();
        if (texture == plain_)
            setPlain(0, {});
        gl_.DeleteTextures(1, &texture);
    }
}

void Overlay::updateTexture(std::uint32_t texture, int x, int y, int width, int height,
                            const std::uint8_t* rgba) {
    if (texture == texture_)
        flush(); // what is batched was laid out against the old texels
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// Pointing plain shapes at a texel of a texture that quads also use lets both share a batch.
// Batched vertices carry their own uv, so a change here does not move them.
void Overlay::setPlain(std::uint32_t texture, glm::vec2 uv) {
    plain_ = texture ? texture : white_;
    plainUv_ = texture ? uv : glm::vec2(0.5f, 0.5f);
}

void Overlay::begin(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    calls_ = 0;
    // Anything batched since the last flush is dropped, not drawn.
    vertices_.clear();
    texture_ = white_;
    if (!plain_)
        plain_ = white_;
}

void Overlay::use(std::uint32_t texture) {
    if (!texture)
        texture = plain_ ? plain_ : white_;
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
}

void Overlay::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour) {
    // Must come before the vertices are added: a flush triggered afterwards would draw them with
    // the previous texture.
    use(0);
    for (glm::vec2 p : {a, b, c})
        vertices_.push_back({p, plainUv_, colour});
}

void Overlay::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 ca, glm::vec4 cb,
                       glm::vec4 cc) {
    use(0);
    vertices_.push_back({a, plainUv_, ca});
    vertices_.push_back({b, plainUv_, cb});
    vertices_.push_back({c, plainUv_, cc});
}

void Overlay::quad(std::uint32_t texture, glm::vec2 min, glm::vec2 max, glm::vec4 colour,
                   glm::vec2 uvMin, glm::vec2 uvMax) {
    // Equal corners make the whole quad sample one texel.
    if (!texture)
        uvMin = uvMax = plainUv_;
    use(texture);
    const Vertex a{min, uvMin, colour}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, colour},
        c{max, uvMax, colour}, d{{min.x, max.y}, {uvMin.x, uvMax.y}, colour};
    for (const Vertex& v : {a, b, c, a, c, d})
        vertices_.push_back(v);
}

void Overlay::flush() {
    if (vertices_.empty() || !program_)
        return;
    // Shapes are laid out in width_ by height_ units while the viewport covers the real
    // framebuffer, so an 800x600 layout can fill 1600x1200 pixels.
    gl_.Viewport(0, 0, framebufferWidth_ > 0 ? framebufferWidth_ : width_,
                 framebufferHeight_ > 0 ? framebufferHeight_ : height_);
    // These states are left as set, so later drawing must choose its own. With culling off, the
    // winding of a shape does not matter.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would give 0.5.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(program_);
    gl_.Uniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                   vertices_.data(), GL_STREAM_DRAW);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    gl_.BindVertexArray(0);
    ++calls_;
    vertices_.clear();
}

// Sends the last batch, which no change of texture would otherwise push out.
void Overlay::end() {
    flush();
}

} // namespace view

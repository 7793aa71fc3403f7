#pragma once
// The interface over the 3D view: triangles in window pixels (x right, y down), plain or
// textured (text runs, images), batched into as few draw calls as the textures allow.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace view {

namespace gl {
struct Api;
}

class Overlay {
  public:
    explicit Overlay(const gl::Api& gl);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // False, with the reason, when the program did not build.
    bool ok() const { return program_ != 0; }

    void begin(int width, int height);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour);
    // A plain triangle shaded from a colour at each corner.
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 ca, glm::vec4 cb, glm::vec4 cc);
    // An axis-aligned textured rectangle; texture 0 is plain white.
    void quad(std::uint32_t texture, glm::vec2 min, glm::vec2 max, glm::vec4 colour,
              glm::vec2 uvMin = {0.f, 0.f}, glm::vec2 uvMax = {1.f, 1.f});
    void end();

    // A texture from straight (not premultiplied) RGBA rows, top row first.
    std::uint32_t createTexture(const std::uint8_t* rgba, int width, int height);
    void destroyTexture(std::uint32_t texture);
    // Replaces a part of a texture (rows top first).
    void updateTexture(std::uint32_t texture, int x, int y, int width, int height,
                       const std::uint8_t* rgba);
    // Plain shapes and texture 0 take this texture at this texel (a white patch in an
    // atlas), so that they batch with its glyphs; 0 goes back to the overlay's own white.
    void setPlain(std::uint32_t texture, glm::vec2 uv);

    int drawCalls() const { return calls_; }

    // The framebuffer's size in pixels when begin's units are not pixels (the page lays out
    // in CSS pixels on a canvas of device pixels); 0 x 0 takes begin's size.
    void setFramebuffer(int width, int height) {
        framebufferWidth_ = width;
        framebufferHeight_ = height;
    }

  private:
    struct Vertex {
        glm::vec2 position, uv;
        glm::vec4 colour;
    };
    void use(std::uint32_t texture);
    void flush();

    const gl::Api& gl_;
    std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
    int screenUniform_ = -1;
    std::uint32_t texture_ = 0;
    std::uint32_t plain_ = 0;
    glm::vec2 plainUv_{0.5f, 0.5f};
    std::vector<Vertex> vertices_;
    int width_ = 1, height_ = 1, calls_ = 0;
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
};

} // namespace view

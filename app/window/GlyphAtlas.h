#pragma once
// The interface's glyphs in one texture: each character of each pixel size rendered once by
// SDL2_ttf (white, tinted per text run) and packed in shelves, with a white patch for the
// plain shapes, so a whole frame of interface draws from a single texture. When the texture
// is full it starts afresh (the glyphs in use come back as they are asked for).

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace view {
class Overlay;
}

namespace app::window {

class GlyphAtlas {
  public:
    static constexpr int kSize = 1024;

    GlyphAtlas(view::Overlay& overlay, std::string fontFile);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::uint32_t texture() const { return texture_; }
    // A texel of the white patch, for shapes drawn from the same texture.
    glm::vec2 whiteUv() const { return {1.5f / kSize, 1.5f / kSize}; }

    struct Glyph {
        glm::vec2 uvMin{0.f}, uvMax{0.f};
        int width = 0, height = 0; // the cell, in pixels
        int advance = 0;
    };
    // The glyph of `codepoint` at `pixels`; null when the font has none to render.
    const Glyph* glyph(std::uint32_t codepoint, int pixels);
    TTF_Font* font(int pixels);
    // Pixels between the pen positions of two characters beyond their advances.
    int kerning(int pixels, std::uint32_t previous, std::uint32_t next);
    int lineHeight(int pixels);
    // Set when the texture was started afresh since the last call (the caller re-lays text).
    bool takeReset();

  private:
    static constexpr int kWhitePatch = 4; // pixels square at the texture's corner
    static constexpr int kPadding = 2;    // texels between glyphs: each one's frame
    void reset();
    // Puts a glyph's `w` x `h` RGBA pixels on the texture and its place into `g`; false when
    // it cannot fit even a fresh texture.
    bool store(int w, int h, const std::uint8_t* rgba, Glyph& g);

    view::Overlay& overlay_;
    std::string fontFile_;
    std::string error_;
    std::uint32_t texture_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::uint32_t, int>, Glyph> glyphs_;
    int x_ = 0, y_ = 0, row_ = 0;
    bool wasReset_ = false;
};

} // namespace app::window

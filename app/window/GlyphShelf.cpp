// The glyph atlas's packing, the same for the window's glyphs (SDL2_ttf, GlyphAtlas.cpp) and
// the page's (its 2D canvas, app/web/GlyphAtlasWeb.cpp): glyphs on shelves left to right, the
// texture started afresh when full. Each glyph goes up inside a transparent frame of one texel:
// a texture started afresh keeps the old glyphs' pixels, and a glyph drawn scaled samples its
// edge's neighbours, which would show as thin marks beside it.

#include "app/window/GlyphAtlas.h"

#include "view/Overlay.h"

#include <algorithm>
#include <vector>

namespace app::window {

void GlyphAtlas::reset() {
    glyphs_.clear();
    const std::vector<std::uint8_t> white(kWhitePatch * kWhitePatch * 4, 255);
    overlay_.updateTexture(texture_, 0, 0, kWhitePatch, kWhitePatch, white.data());
    x_ = kWhitePatch + kPadding;
    y_ = 1;
    row_ = kWhitePatch;
    wasReset_ = true;
}

bool GlyphAtlas::takeReset() {
    return std::exchange(wasReset_, false);
}

bool GlyphAtlas::store(int w, int h, const std::uint8_t* rgba, Glyph& g) {
    if (x_ + w + kPadding > kSize) { // the next shelf
        x_ = 1;
        y_ += row_ + kPadding;
        row_ = 0;
    }
    if (y_ + h + 1 > kSize || w + 2 > kSize) {
        reset(); // full: start afresh
        if (y_ + h + 1 > kSize || x_ + w + 1 > kSize)
            return false;
    }
    const int framedW = w + 2, framedH = h + 2;
    std::vector<std::uint8_t> framed(static_cast<std::size_t>(framedW) * framedH * 4, 0);
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4,
                    framed.data() + (static_cast<std::size_t>(y + 1) * framedW + 1) * 4);
    overlay_.updateTexture(texture_, x_ - 1, y_ - 1, framedW, framedH, framed.data());
    g.uvMin = {static_cast<float>(x_) / kSize, static_cast<float>(y_) / kSize};
    g.uvMax = {static_cast<float>(x_ + w) / kSize, static_cast<float>(y_ + h) / kSize};
    x_ += w + kPadding;
    row_ = std::max(row_, h);
    return true;
}

} // namespace app::window

// The glyph atlas on the page: the same atlas as the window's (app/window/GlyphAtlas.h), each
// glyph drawn once by the page (web/page.js, a 2D canvas of its own) in the page's font, white,
// at the canvas's device pixels per CSS pixel so that text stays sharp on a phone; the cells
// are measured in CSS pixels, the units of the draw list. The font is the CSS font family the
// page's 2D canvas used, so texts keep their look and size. No kerning (the page's glyphs are
// placed by their advances).

#include "app/window/GlyphAtlas.h"

#include "view/Overlay.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace app::window {

namespace {

// clang-format off
// Draws the glyph on the page's scratch canvas; its cell in device pixels and its advance in
// CSS pixels x 64 into `metrics`; false when there is nothing to draw (a space).
EM_JS(int, pageGlyphDraw, (int codepoint, int pixels, const char* family, int* metrics), {
    var g = Module.glyphs.draw(codepoint, pixels, UTF8ToString(family));
    HEAP32[metrics >> 2] = g.width;
    HEAP32[(metrics >> 2) + 1] = g.height;
    HEAP32[(metrics >> 2) + 2] = Math.round(g.advance * 64);
    return g.width > 0 ? 1 : 0;
});
// The last glyph's RGBA rows into `out` (width x height x 4 bytes).
EM_JS(void, pageGlyphCopy, (unsigned char* out), { HEAPU8.set(Module.glyphs.last(), out); });
// The device pixels per CSS pixel the canvas is drawn at.
EM_JS(float, pageGlyphRatio, (), { return Module.glyphs.ratio(); });
// clang-format on
} // namespace

GlyphAtlas::GlyphAtlas(view::Overlay& overlay, std::string fontFile)
    : overlay_(overlay), fontFile_(std::move(fontFile)) {
    // WebGL clears a texture made without pixels: no 4 MB of zeros copied at the page's start.
    texture_ = overlay_.createTexture(nullptr, kSize, kSize);
    if (!texture_)
        error_ = "no texture for the glyphs";
    reset();
}

GlyphAtlas::~GlyphAtlas() {
    overlay_.destroyTexture(texture_);
}

TTF_Font* GlyphAtlas::font(int) {
    return nullptr; // the page's font has no SDL2_ttf handle
}

// The cell the page draws a glyph in: the line's height, as the 2D canvas laid its text.
int GlyphAtlas::lineHeight(int pixels) {
    return static_cast<int>(std::ceil(static_cast<float>(pixels) * 1.25f));
}

int GlyphAtlas::kerning(int, std::uint32_t, std::uint32_t) {
    return 0;
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(std::uint32_t codepoint, int pixels) {
    // A canvas drawn at another ratio (the page lowers it when frames come late) wants its
    // glyphs again at that ratio. On the page `fonts_` holds that one ratio (x 100).
    const int ratio = std::max(1, static_cast<int>(std::lround(pageGlyphRatio() * 100.f)));
    if (fonts_.empty() || fonts_.begin()->first != ratio) {
        if (!fonts_.empty())
            reset();
        fonts_.clear();
        fonts_.emplace(ratio, nullptr);
    }
    const auto key = std::make_pair(codepoint, pixels);
    if (const auto it = glyphs_.find(key); it != glyphs_.end())
        return &it->second;
    int metrics[3] = {0, 0, 0};
    const bool drawn =
        pageGlyphDraw(static_cast<int>(codepoint), pixels, fontFile_.c_str(), metrics) != 0;
    Glyph g;
    g.advance = static_cast<int>(std::lround(metrics[2] / 64.f));
    const int w = metrics[0], h = metrics[1];
    if (drawn && w > 0 && h > 0) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                       4);
        pageGlyphCopy(rgba.data());
        if (!store(w, h, rgba.data(), g))
            return nullptr;
        const float r = static_cast<float>(ratio) / 100.f;
        g.width = static_cast<int>(std::lround(static_cast<float>(w) / r));
        g.height = lineHeight(pixels);
    }
    return &glyphs_.emplace(key, g).first->second;
}

} // namespace app::window

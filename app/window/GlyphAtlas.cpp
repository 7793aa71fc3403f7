/*
 * Opens the font at the sizes asked for and renders characters on demand into the shared texture,
 * keeping each result by codepoint and size. glyph() answers from the map when it can; otherwise
 * it measures, renders, converts to RGBA and hands the pixels to store() before recording the
 * glyph.
 */
#include "app/window/GlyphAtlas.h"

#include "view/Overlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace app::window {

GlyphAtlas::GlyphAtlas(view::Overlay& overlay, std::string fontFile)
    : overlay_(overlay), fontFile_(std::move(fontFile)) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return;
    }
    // A trial size, so a bad font file shows in ok() at once.
    if (!font(16)) {
        error_ = "cannot open the font " + fontFile_ + ": " + TTF_GetError();
        return;
    }
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    texture_ = overlay_.createTexture(clear.data(), kSize, kSize);
    // Needs the texture to exist, since it uploads the white patch to it.
    reset();
}

GlyphAtlas::~GlyphAtlas() {
    overlay_.destroyTexture(texture_);
    for (auto& [size, f] : fonts_)
        if (f)
            TTF_CloseFont(f);
}

TTF_Font* GlyphAtlas::font(int pixels) {
    auto it = fonts_.find(pixels);
    // A failed open is kept as null too, so the file is not tried again on each call.
    if (it == fonts_.end())
        it = fonts_.emplace(pixels, TTF_OpenFont(fontFile_.c_str(), pixels)).first;
    return it->second;
}

int GlyphAtlas::lineHeight(int pixels) {
    TTF_Font* f = font(pixels);
    return f ? TTF_FontHeight(f) : pixels;
}

int GlyphAtlas::kerning(int pixels, std::uint32_t previous, std::uint32_t next) {
    TTF_Font* f = font(pixels);
    return f ? TTF_GetFontKerningSizeGlyphs32(f, previous, next) : 0;
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(std::uint32_t codepoint, int pixels) {
    const auto key = std::make_pair(codepoint, pixels);
    if (const auto it = glyphs_.find(key); it != glyphs_.end())
        return &it->second;
    TTF_Font* f = font(pixels);
    if (!f)
        return nullptr;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return nullptr;
    Glyph g;
    g.advance = advance;
    // A space has no pixels: it is kept with zero width and only its advance.
    SDL_Surface* rendered =
        codepoint == ' ' ? nullptr
                         : TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rendered)
        SDL_FreeSurface(rendered);
    if (rgba) {
        std::vector<std::uint8_t> pixelsRgba(static_cast<std::size_t>(rgba->w * rgba->h * 4));
        // Row by row, because a surface's pitch can be wider than its pixels.
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        rgba->w * 4, pixelsRgba.data() + static_cast<std::size_t>(y * rgba->w * 4));
        // May reset the atlas and empty the map, so the glyph is added to the map only afterwards.
        const bool stored = store(rgba->w, rgba->h, pixelsRgba.data(), g);
        g.width = rgba->w;
        g.height = rgba->h;
        SDL_FreeSurface(rgba);
        if (!stored)
            return nullptr;
    }
    return &glyphs_.emplace(key, g).first->second;
}

} // namespace app::window

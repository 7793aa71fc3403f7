/*
 * Plays a draw list onto an SDL renderer in list order, so later commands cover earlier ones. Each
 * command goes to the method for its type, and the harder shapes are reduced to simpler ones: a
 * turned rectangle becomes a polygon, and a polygon becomes a triangle fan or a run of lines.
 * Fonts are cached by pixel size and finished texts as textures, stamped with a frame counter that
 * each `draw` advances. Textures belong to the renderer they were made with, so the backend has to
 * be destroyed before that renderer.
 */
#include "app/window/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace app::window {

namespace {

// Segments asked of `rim` for a circle, whatever its radius.
constexpr int kCircleSegments = 28;
// Pixels in a dash of a dotted line, and in the gap after it.
constexpr float kDotLength = 4.f;
constexpr std::uint64_t kTextKeepFrames = 120; // unused texts are freed after two seconds

SDL_Color sdl(Rgba c) {
    return {c.r, c.g, c.b, c.a};
}

// One number per colour for the text cache key, red in the top byte: {1, 2, 3, 4} gives
// 0x01020304. Each channel is widened first so that the shifts stay unsigned.
std::uint32_t packed(Rgba c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) |
           c.a;
}

// Opaque colours skip blending: in the software renderer that is a plain fill.
void setColour(SDL_Renderer* r, Rgba c) {
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
}

} // namespace

// Opening size 16 here tests the font file early and leaves that size in the cache. A failure is
// kept in `error_` instead of being thrown, so the caller has to ask `ok()`.
SdlBackend::SdlBackend(SDL_Renderer* renderer, const std::string& fontFile)
    : renderer_(renderer), fontFile_(fontFile) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
    else if (!font(16))
        error_ = "cannot open the font " + fontFile + ": " + TTF_GetError();
}

SdlBackend::~SdlBackend() {
    for (auto& [key, t] : texts_)
        SDL_DestroyTexture(t.texture);
    // A size that failed to open is held as null, hence the test.
    for (auto& [size, f] : fonts_)
        if (f)
            TTF_CloseFont(f);
}

// A failed open is cached as null too, so the same size isn't tried again on every frame; callers
// must handle null.
TTF_Font* SdlBackend::font(int pixels) {
    auto it = fonts_.find(pixels);
    if (it == fonts_.end())
        it = fonts_.emplace(pixels, TTF_OpenFont(fontFile_.c_str(), pixels)).first;
    return it->second;
}

void SdlBackend::draw(const DrawList& list) {
    ++frame_;
    for (const DrawCommand& c : list.commands())
        std::visit(
            [this](const auto& command) {
                using T = std::decay_t<decltype(command)>;
                if constexpr (std::is_same_v<T, DrawRect>)
                    rect(command);
                else if constexpr (std::is_same_v<T, DrawPolygon>)
                    polygon(command);
                else if constexpr (std::is_same_v<T, DrawLine>)
                    line(command);
                else if constexpr (std::is_same_v<T, DrawCircle>)
                    circle(command);
                else if constexpr (std::is_same_v<T, DrawText>)
                    text(command);
                else
                    image(command);
            },
            c);
    // The sweep runs after the commands, when texts drawn this frame carry the current stamp. A
    // text last drawn in frame 10 survives frame 130 and is freed at the end of frame 131. `erase`
    // hands back the next iterator, so the loop advances by hand only when it keeps an entry.
    for (auto it = texts_.begin(); it != texts_.end();)
        if (frame_ - it->second.usedFrame > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
}

void SdlBackend::fillConvex(const Point* points, int count, Rgba colour) {
    if (count < 3)
        return;
    std::vector<SDL_Vertex> vertices(static_cast<std::size_t>(count));
    std::vector<int> indices;
    for (int i = 0; i < count; ++i)
        vertices[static_cast<std::size_t>(i)] = {{points[i].x, points[i].y}, sdl(colour), {0, 0}};
    // A fan around point 0: four points give the triangles 0 1 2 and 0 2 3. This covers the shape
    // correctly only when it is convex.
    for (int i = 1; i + 1 < count; ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), count, indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlBackend::rect(const DrawRect& r) {
    // Upright rectangles take SDL's own calls, which want the top left corner where the command
    // gives the centre.
    if (r.degrees == 0.f) {
        const SDL_FRect box{r.centre.x - r.size.x / 2, r.centre.y - r.size.y / 2, r.size.x,
                            r.size.y};
        setColour(renderer_, r.colour);
        if (r.filled)
            SDL_RenderFillRectF(renderer_, &box);
        else
            SDL_RenderDrawRectF(renderer_, &box);
        return;
    }
    const std::array<Point, 4> c = corners(r);
    polygon({{c.begin(), c.end()}, r.colour, r.filled});
}

void SdlBackend::polygon(const DrawPolygon& p) {
    if (p.filled) {
        fillConvex(p.points.data(), static_cast<int>(p.points.size()), p.colour);
        return;
    }
    // The modulo joins the last point back to the first, closing the outline.
    for (std::size_t i = 0; i < p.points.size(); ++i)
        line({p.points[i], p.points[(i + 1) % p.points.size()], p.colour, false});
}

void SdlBackend::line(const DrawLine& l) {
    setColour(renderer_, l.colour);
    if (!l.dotted) {
        SDL_RenderDrawLineF(renderer_, l.from.x, l.from.y, l.to.x, l.to.y);
        return;
    }
    const float dx = l.to.x - l.from.x, dy = l.to.y - l.from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Dashes start every 8 pixels and the last is cut at the end: a length of 10 gives 0 to 4 and
    // 8 to 10. A zero length skips the loop, and with it the division by `length`.
    for (float at = 0.f; at < length; at += 2 * kDotLength) {
        const float a = at / length, b = std::min(at + kDotLength, length) / length;
        SDL_RenderDrawLineF(renderer_, l.from.x + dx * a, l.from.y + dy * a, l.from.x + dx * b,
                            l.from.y + dy * b);
    }
}

void SdlBackend::circle(const DrawCircle& c) {
    const std::vector<Point> rim = window::rim(c, kCircleSegments);
    if (c.filled) {
        // The fill leaves out the rim's last point, while the outline below runs on to it.
        fillConvex(rim.data(), static_cast<int>(rim.size()) - 1, c.colour);
        return;
    }
    setColour(renderer_, c.colour);
    for (std::size_t i = 0; i + 1 < rim.size(); ++i)
        SDL_RenderDrawLineF(renderer_, rim[i].x, rim[i].y, rim[i + 1].x, rim[i + 1].y);
}

void SdlBackend::text(const DrawText& t) {
    if (t.text.empty())
        return;
    const int pixels = std::max(6, static_cast<int>(std::lround(t.size)));
    // Text, pixel size and colour, alpha included, all belong to the key, because each of them
    // changes the cached texture. A text whose content or fade changes every frame therefore makes
    // a new entry each time.
    const TextKey key{t.text, pixels, packed(t.colour)};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* f = font(pixels);
        // The glyphs are rendered opaque, and the colour's alpha is put on the whole texture
        // below. If the font or the rendering fails, nothing is cached and the text is skipped for
        // this frame.
        SDL_Surface* surface =
            f ? TTF_RenderUTF8_Blended(f, t.text.c_str(), sdl(t.colour.withAlpha(255))) : nullptr;
        if (!surface)
            return;
        CachedText cached;
        cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        cached.width = surface->w;
        cached.height = surface->h;
        SDL_FreeSurface(surface);
        SDL_SetTextureAlphaMod(cached.texture, t.colour.a);
        it = texts_.emplace(key, cached).first;
    }
    // Stamping on a hit as well as on a new entry keeps the text from the sweep in `draw`.
    it->second.usedFrame = frame_;
    const float w = static_cast<float>(it->second.width), h = static_cast<float>(it->second.height);
    const float x = t.align == TextAlign::Left    ? t.anchor.x
                    : t.align == TextAlign::Right ? t.anchor.x - w
                                                  : t.anchor.x - w / 2;
    const SDL_FRect box{x, t.anchor.y - h / 2, w, h};
    SDL_RenderCopyF(renderer_, it->second.texture, nullptr, &box);
}

void SdlBackend::image(const DrawImage& i) {
    const float fill = std::clamp(i.fill, 0.f, 1.f);
    if (fill <= 0.f || i.colour.a == 0)
        return;
    // The box is painted in the plain colour and fills from the left edge: a width of 100 with
    // `fill` 0.25 paints the leftmost 25 pixels.
    const SDL_FRect box{i.centre.x - i.size.x / 2, i.centre.y - i.size.y / 2, i.size.x * fill,
                        i.size.y};
    setColour(renderer_, i.colour);
    SDL_RenderFillRectF(renderer_, &box);
}

} // namespace app::window

#include "app/window/GlBackend.h"

#include "view/Overlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace app::window {

namespace {

constexpr int kCircleSegments = 32;
constexpr float kDotLength = 4.f;
constexpr std::uint64_t kTextKeepFrames = 120;
constexpr float kPi = 3.14159265f;

glm::vec4 colourOf(Rgba c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}

glm::vec2 at(Point p) {
    return {p.x, p.y};
}

std::array<Point, 4> corners(const DrawRect& r) {
    const float a = r.degrees * kPi / 180.f, c = std::cos(a), s = std::sin(a);
    const float hx = r.size.x / 2, hy = r.size.y / 2;
    std::array<Point, 4> out;
    const float xs[4] = {-hx, hx, hx, -hx}, ys[4] = {-hy, -hy, hy, hy};
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = {r.centre.x + xs[i] * c - ys[i] * s,
                                            r.centre.y + xs[i] * s + ys[i] * c};
    return out;
}

} // namespace

GlBackend::GlBackend(view::Overlay& overlay, const std::string& fontFile)
    : overlay_(overlay), fontFile_(fontFile) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
    else if (!font(16))
        error_ = "cannot open the font " + fontFile + ": " + TTF_GetError();
}

GlBackend::~GlBackend() {
    for (auto& [key, t] : texts_)
        overlay_.destroyTexture(t.texture);
    for (auto& [size, f] : fonts_)
        if (f)
            TTF_CloseFont(f);
}

TTF_Font* GlBackend::font(int pixels) {
    auto it = fonts_.find(pixels);
    if (it == fonts_.end())
        it = fonts_.emplace(pixels, TTF_OpenFont(fontFile_.c_str(), pixels)).first;
    return it->second;
}

void GlBackend::draw(const DrawList& list) {
    ++frame_;
    overlay_.begin(width_, height_);
    for (const DrawCommand& c : list.commands())
        std::visit(
            [this](const auto& command) {
                using T = std::decay_t<decltype(command)>;
                if constexpr (std::is_same_v<T, DrawRect>)
                    rect(command);
                else if constexpr (std::is_same_v<T, DrawPolygon>)
                    polygon(command);
                else if constexpr (std::is_same_v<T, DrawLine>) {
                    if (command.dotted)
                        dotted(command);
                    else
                        line(command.from, command.to, command.colour);
                } else if constexpr (std::is_same_v<T, DrawCircle>)
                    circle(command);
                else if constexpr (std::is_same_v<T, DrawText>)
                    text(command);
                else
                    image(command);
            },
            c);
    overlay_.end();
    for (auto it = texts_.begin(); it != texts_.end();)
        if (frame_ - it->second.usedFrame > kTextKeepFrames) {
            overlay_.destroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
}

void GlBackend::fillConvex(const Point* points, std::size_t count, Rgba colour) {
    const glm::vec4 c = colourOf(colour);
    for (std::size_t i = 1; i + 1 < count; ++i)
        overlay_.triangle(at(points[0]), at(points[i]), at(points[i + 1]), c);
}

void GlBackend::line(Point from, Point to, Rgba colour, float width) {
    const glm::vec2 a = at(from), b = at(to);
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    if (length < 1e-4f)
        return;
    const glm::vec2 side = glm::vec2(-d.y, d.x) / length * (width * 0.5f);
    const glm::vec4 c = colourOf(colour);
    overlay_.triangle(a - side, b - side, b + side, c);
    overlay_.triangle(a - side, b + side, a + side, c);
}

void GlBackend::dotted(const DrawLine& l) {
    const float dx = l.to.x - l.from.x, dy = l.to.y - l.from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    for (float t = 0.f; t < length; t += 2 * kDotLength) {
        const float a = t / length, b = std::min(t + kDotLength, length) / length;
        line({l.from.x + dx * a, l.from.y + dy * a}, {l.from.x + dx * b, l.from.y + dy * b},
             l.colour);
    }
}

void GlBackend::rect(const DrawRect& r) {
    const std::array<Point, 4> c = corners(r);
    if (r.filled) {
        fillConvex(c.data(), c.size(), r.colour);
        return;
    }
    for (std::size_t i = 0; i < 4; ++i)
        line(c[i], c[(i + 1) % 4], r.colour, 1.f);
}

void GlBackend::polygon(const DrawPolygon& p) {
    if (p.filled) {
        fillConvex(p.points.data(), p.points.size(), p.colour);
        return;
    }
    for (std::size_t i = 0; i < p.points.size(); ++i)
        line(p.points[i], p.points[(i + 1) % p.points.size()], p.colour, 1.f);
}

void GlBackend::circle(const DrawCircle& c) {
    const int segments =
        c.filled ? kCircleSegments : std::max(2, static_cast<int>(kCircleSegments * c.arc));
    const float span = c.filled ? 2 * kPi : 2 * kPi * c.arc;
    std::vector<Point> rim;
    for (int i = 0; i <= segments; ++i) {
        const float a = -kPi / 2 + span * static_cast<float>(i) / static_cast<float>(segments);
        rim.push_back({c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a)});
    }
    if (c.filled) {
        fillConvex(rim.data(), static_cast<std::size_t>(segments), c.colour);
        return;
    }
    for (std::size_t i = 0; i + 1 < rim.size(); ++i)
        line(rim[i], rim[i + 1], c.colour, 1.5f);
}

void GlBackend::text(const DrawText& t) {
    if (t.text.empty())
        return;
    const int pixels = std::max(6, static_cast<int>(std::lround(t.size)));
    const std::pair<std::string, int> key{t.text, pixels};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* f = font(pixels);
        SDL_Surface* rendered =
            f ? TTF_RenderUTF8_Blended(f, t.text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        SDL_Surface* rgba =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (rendered)
            SDL_FreeSurface(rendered);
        if (!rgba)
            return;
        std::vector<std::uint8_t> pixelsRgba(static_cast<std::size_t>(rgba->w * rgba->h * 4));
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        rgba->w * 4, pixelsRgba.data() + static_cast<std::size_t>(y * rgba->w * 4));
        CachedText cached;
        cached.texture = overlay_.createTexture(pixelsRgba.data(), rgba->w, rgba->h);
        cached.width = rgba->w;
        cached.height = rgba->h;
        SDL_FreeSurface(rgba);
        it = texts_.emplace(key, cached).first;
    }
    it->second.usedFrame = frame_;
    const float w = static_cast<float>(it->second.width), h = static_cast<float>(it->second.height);
    const float x = t.align == TextAlign::Left    ? t.anchor.x
                    : t.align == TextAlign::Right ? t.anchor.x - w
                                                  : t.anchor.x - w / 2;
    overlay_.quad(it->second.texture, {x, t.anchor.y - h / 2}, {x + w, t.anchor.y + h / 2},
                  colourOf(t.colour));
}

void GlBackend::image(const DrawImage& i) {
    const float fill = std::clamp(i.fill, 0.f, 1.f);
    if (fill <= 0.f || i.colour.a == 0)
        return;
    const glm::vec2 min{i.centre.x - i.size.x / 2, i.centre.y - i.size.y / 2};
    overlay_.quad(0, min, {min.x + i.size.x * fill, min.y + i.size.y}, colourOf(i.colour));
}

} // namespace app::window

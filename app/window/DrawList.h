#pragma once
// What one frame of the window asks to draw, in order, in window pixels (x right, y down):
// rectangles (filled or outlined, rotated about their centre), convex polygons (the
// markers' triangles), lines (solid or dotted), circles (filled, outlined, or an arc of
// them), text runs and images (a colour and a fill amount). Building the list reads the engine's
// scene; only a backend knows how to put it on a screen (SDL today, a browser canvas next), so the
// list is all a backend may see.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace app::window {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
    Rgba withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
};

struct Point {
    float x = 0.f, y = 0.f;
    bool operator==(const Point&) const = default;
};

struct DrawRect {
    Point centre;
    Point size;
    float degrees = 0.f; // clockwise on screen
    Rgba colour;
    bool filled = true;
};

// The corners of a rectangle turned `degrees` clockwise about its centre, for the backends.
inline std::array<Point, 4> corners(const DrawRect& r) {
    const float a = r.degrees * 3.14159265f / 180.f, c = std::cos(a), s = std::sin(a);
    const float hx = r.size.x / 2, hy = r.size.y / 2;
    std::array<Point, 4> out;
    const float xs[4] = {-hx, hx, hx, -hx}, ys[4] = {-hy, -hy, hy, hy};
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = {r.centre.x + xs[i] * c - ys[i] * s,
                                            r.centre.y + xs[i] * s + ys[i] * c};
    return out;
}

struct DrawPolygon {
    std::vector<Point> points; // convex, in order
    Rgba colour;
    bool filled = true;
};

struct DrawLine {
    Point from, to;
    Rgba colour;
    bool dotted = false;
};

struct DrawCircle {
    Point centre;
    float radius = 0.f;
    Rgba colour;
    bool filled = true;
    float arc = 1.f; // the share of the rim drawn, clockwise from the top (outlines only)
};

// A circle's rim for the backends, clockwise from the top: a full circle in `segments` steps
// (its last point repeats the first), an outline's arc in its share of them (at least two).
inline std::vector<Point> rim(const DrawCircle& c, int segments) {
    constexpr float kTurn = 2 * 3.14159265f;
    const int steps = c.filled ? segments : std::max(2, static_cast<int>(segments * c.arc));
    const float span = c.filled ? kTurn : kTurn * c.arc;
    std::vector<Point> out;
    out.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const float a = -kTurn / 4 + span * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a)});
    }
    return out;
}

enum class TextAlign { Left, Centre, Right };

struct DrawText {
    Point anchor; // left, centre or right end of the line's middle, as `align` says
    std::string text;
    float size = 16.f; // pixel height
    Rgba colour;
    TextAlign align = TextAlign::Centre;
};

struct DrawImage {
    Point centre;
    Point size;
    Rgba colour;
    float fill = 1.f; // a filled image shows this share of its width, from the left
};

using DrawCommand = std::variant<DrawRect, DrawPolygon, DrawLine, DrawCircle, DrawText, DrawImage>;

class DrawList {
  public:
    void rect(DrawRect r) { commands_.emplace_back(std::move(r)); }
    void polygon(DrawPolygon p) { commands_.emplace_back(std::move(p)); }
    void line(DrawLine l) { commands_.emplace_back(std::move(l)); }
    void circle(DrawCircle c) { commands_.emplace_back(std::move(c)); }
    void text(DrawText t) { commands_.emplace_back(std::move(t)); }
    void image(DrawImage i) { commands_.emplace_back(std::move(i)); }
    void clear() { commands_.clear(); }

    const std::vector<DrawCommand>& commands() const { return commands_; }
    // The commands of one kind, in order (tests, backends that batch).
    template <class T> std::vector<T> all() const {
        std::vector<T> out;
        for (const DrawCommand& c : commands_)
            if (const T* t = std::get_if<T>(&c))
                out.push_back(*t);
        return out;
    }

  private:
    std::vector<DrawCommand> commands_;
};

// Puts a draw list on a screen.
class DrawBackend {
  public:
    virtual ~DrawBackend() = default;
    virtual void draw(const DrawList& list) = 0;
};

} // namespace app::window

/*
 * Paints a draw list onto the overlay as triangles and textured quads. draw() opens the overlay,
 * sends each command to the helper for its type in list order, then closes it. Outlined shapes
 * come down to line(), filled rectangles, polygons and circles to fillConvex(), and text to quads
 * placed from the glyph atlas. The size given to setSize() is handed to the overlay at the start
 * of each draw, so it has to be set before the first one.
 */
#include "app/window/GlBackend.h"

#include "app/window/Utf8.h"

#include "view/Overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace app::window {

namespace {

constexpr int kCircleSegments = 32;
// Both the dash and the gap after it, so a dotted line repeats every 8 units.
constexpr float kDotLength = 4.f;

glm::vec4 colourOf(Rgba c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}

glm::vec2 at(Point p) {
    return {p.x, p.y};
}

} // namespace

GlBackend::GlBackend(view::Overlay& overlay, const std::string& fontFile)
    : overlay_(overlay), atlas_(overlay, fontFile) {
    // A failed atlas leaves the object built but not ok(), so callers test that before drawing.
    if (!atlas_.ok())
        error_ = atlas_.error();
}

GlBackend::~GlBackend() {
    // Runs before atlas_ is destroyed, so the overlay, which outlives this object, stops naming
    // the atlas texture before that texture goes.
    overlay_.setPlain(0, {});
}

void GlBackend::draw(const DrawList& list) {
    overlay_.begin(width_, height_);
    overlay_.setPlain(atlas_.texture(), atlas_.whiteUv());
    for (const DrawCommand& c : list.commands())
        std::visit(
            [this](const auto& command) {
                using T = std::decay_t<decltype(command)>;
                // Chosen at compile time for each alternative of the variant. The last else takes
                // whatever is left, so a new command type needs its own branch above it.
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
}

// A fan around points[0]: n points give n - 2 triangles, and fewer than three give none. The
// outline must be convex, or the fan spills outside it. Writing i + 1 < count avoids the unsigned
// wrap that count - 1 would have at zero.
void GlBackend::fillConvex(const Point* points, std::size_t count, Rgba colour) {
    const glm::vec4 c = colourOf(colour);
    for (std::size_t i = 1; i + 1 < count; ++i)
        overlay_.triangle(at(points[0]), at(points[i]), at(points[i + 1]), c);
}

void GlBackend::line(Point from, Point to, Rgba colour, float width) {
    const glm::vec2 a = at(from), b = at(to);
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    // Too short to have a direction; dividing by this length would blow up.
    if (length < 1e-4f)
        return;
    // The perpendicular, half the width long: from (0,0) to (10,0) at width 2 it is (0,1), so the
    // strip covers y from -1 to 1.
    const glm::vec2 side = glm::vec2(-d.y, d.x) / length * (width * 0.5f);
    const glm::vec4 c = colourOf(colour);
    overlay_.triangle(a - side, b - side, b + side, c);
    overlay_.triangle(a - side, b + side, a + side, c);
}

void GlBackend::dotted(const DrawLine& l) {
    const float dx = l.to.x - l.from.x, dy = l.to.y - l.from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    for (float t = 0.f; t < length; t += 2 * kDotLength) {
        // Both ends as shares of the length, the last dash cut at the end: a length of 10 gives
        // dashes 0 to 4 and 8 to 10.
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
    // The modulo joins the last point back to the first; with no points the loop body, and so the
    // modulo by zero, is not reached.
    for (std::size_t i = 0; i < p.points.size(); ++i)
        line(p.points[i], p.points[(i + 1) % p.points.size()], p.colour, 1.f);
}

void GlBackend::circle(const DrawCircle& c) {
    const std::vector<Point> rim = window::rim(c, kCircleSegments);
    if (c.filled) {
        // The rim ends on the point it began with, so the fan leaves the last one out and the
        // outline below needs no wrap.
        fillConvex(rim.data(), rim.size() - 1, c.colour);
        return;
    }
    for (std::size_t i = 0; i + 1 < rim.size(); ++i)
        line(rim[i], rim[i + 1], c.colour, 1.5f);
}

void GlBackend::text(const DrawText& t) {
    if (t.text.empty())
        return;
    const int pixels = std::max(6, static_cast<int>(std::lround(t.size)));
    const std::u32string codes = decodeUtf8(t.text);
    // Laid out twice: the width first (for the alignment), then the quads.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Pointers into the atlas's map: adding glyphs leaves them valid, but a reset empties the
        // map, which is why a run hit by one is laid out again.
        std::vector<std::pair<const GlyphAtlas::Glyph*, float>> placed;
        float pen = 0.f;
        std::uint32_t previous = 0;
        // Drops a reset left from earlier, so the check after the loop sees only one caused by
        // this run.
        atlas_.takeReset();
        for (std::uint32_t c : codes) {
            if (previous)
                pen += static_cast<float>(atlas_.kerning(pixels, previous, c));
            const GlyphAtlas::Glyph* g = atlas_.glyph(c, pixels);
            if (!g)
                g = atlas_.glyph('?', pixels);
            if (g) {
                placed.emplace_back(g, pen);
                pen += static_cast<float>(g->advance);
            }
            previous = c;
        }
        if (atlas_.takeReset() && attempt == 0)
            continue; // the atlas started afresh under this run: lay it out again
        const float h = static_cast<float>(atlas_.lineHeight(pixels));
        // With a pen of 50 and an anchor at 100, the run starts at 100 (left), 50 (right) or 75
        // (centred).
        const float x = t.align == TextAlign::Left    ? t.anchor.x
                        : t.align == TextAlign::Right ? t.anchor.x - pen
                                                      : t.anchor.x - pen / 2;
        const float top = std::round(t.anchor.y - h / 2);
        const glm::vec4 colour = colourOf(t.colour);
        for (const auto& [g, offset] : placed)
            if (g->width > 0) {
                // Whole pixels, so each texel of the glyph lands on one pixel and stays sharp.
                const glm::vec2 min{std::round(x + offset), top};
                overlay_.quad(
                    atlas_.texture(), min,
                    min + glm::vec2(static_cast<float>(g->width), static_cast<float>(g->height)),
                    colour, g->uvMin, g->uvMax);
            }
        return;
    }
}

void GlBackend::image(const DrawImage& i) {
    const float fill = std::clamp(i.fill, 0.f, 1.f);
    if (fill <= 0.f || i.colour.a == 0)
        return;
    const glm::vec2 min{i.centre.x - i.size.x / 2, i.centre.y - i.size.y / 2};
    // Filled from the left: 200 wide, centred on 300, a fill of 0.25 covers 200 to 250.
    overlay_.quad(0, min, {min.x + i.size.x * fill, min.y + i.size.y}, colourOf(i.colour));
}

} // namespace app::window

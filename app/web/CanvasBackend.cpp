/*
 * Turns a draw list into calls on the page's canvas object, one call per command. The backend
 * walks the list in order and picks the draw overload for each command's type. That overload
 * unpacks the command into plain numbers and pointers, which an EM_JS function hands to
 * Module.canvas2d. Nothing is kept between calls, so Module.canvas2d must exist before the first
 * one.
 */
#include "app/web/CanvasBackend.h"

#include <emscripten.h>

#include <type_traits>
#include <vector>

namespace app::web {
namespace {

using window::Rgba;

// clang-format off
EM_JS(void, canvasRect, (float x, float y, float w, float h, float degrees, int r, int g, int b,
                         int a, int filled), {
    Module.canvas2d.rect(x, y, w, h, degrees, r, g, b, a, filled);
});
// points is a byte address and HEAPF32 is indexed by float, hence the shift by 2: three points at
// address 4096 give floats 1024 up to, not including, 1030. The subarray is a view of wasm memory,
// not a copy, so it is good only during the call.
EM_JS(void, canvasPolygon, (const float* points, int count, int r, int g, int b, int a,
                            int filled), {
    Module.canvas2d.polygon(HEAPF32.subarray(points >> 2, (points >> 2) + 2 * count), r, g, b, a,
                            filled);
});
EM_JS(void, canvasLine, (float x0, float y0, float x1, float y1, int r, int g, int b, int a,
                         int dotted), {
    Module.canvas2d.line(x0, y0, x1, y1, r, g, b, a, dotted);
});
EM_JS(void, canvasCircle, (float x, float y, float radius, int r, int g, int b, int a,
                           int filled, float arc), {
    Module.canvas2d.circle(x, y, radius, r, g, b, a, filled, arc);
});
EM_JS(void, canvasText, (float x, float y, const char* text, float size, int r, int g, int b,
                         int a, int align), {
    Module.canvas2d.text(x, y, UTF8ToString(text), size, r, g, b, a, align);
});
// clang-format on

void draw(const window::DrawRect& c) {
    canvasRect(c.centre.x, c.centre.y, c.size.x, c.size.y, c.degrees, c.colour.r, c.colour.g,
               c.colour.b, c.colour.a, c.filled);
}

void draw(const window::DrawPolygon& c) {
    std::vector<float> flat;
    flat.reserve(c.points.size() * 2);
    for (const window::Point& p : c.points) {
        flat.push_back(p.x);
        flat.push_back(p.y);
    }
    // The count is in points, not floats.
    canvasPolygon(flat.data(), static_cast<int>(c.points.size()), c.colour.r, c.colour.g,
                  c.colour.b, c.colour.a, c.filled);
}

void draw(const window::DrawLine& c) {
    canvasLine(c.from.x, c.from.y, c.to.x, c.to.y, c.colour.r, c.colour.g, c.colour.b, c.colour.a,
               c.dotted);
}

void draw(const window::DrawCircle& c) {
    canvasCircle(c.centre.x, c.centre.y, c.radius, c.colour.r, c.colour.g, c.colour.b, c.colour.a,
                 c.filled, c.arc);
}

void draw(const window::DrawText& c) {
    canvasText(c.anchor.x, c.anchor.y, c.text.c_str(), c.size, c.colour.r, c.colour.g, c.colour.b,
               c.colour.a, static_cast<int>(c.align));
}

// An image is its colour over the share of its width the fill leaves, from the left.
void draw(const window::DrawImage& c) {
    // With centre 100, width 80 and fill 0.25, the bar is 20 wide, starts at 60 and is centred on
    // 70.
    const float width = c.size.x * c.fill;
    const float left = c.centre.x - c.size.x / 2.f;
    canvasRect(left + width / 2.f, c.centre.y, width, c.size.y, 0.f, c.colour.r, c.colour.g,
               c.colour.b, c.colour.a, 1);
}

} // namespace

// The web:: qualifier is needed because this member's name hides the free overloads.
void CanvasBackend::draw(const window::DrawList& list) {
    for (const window::DrawCommand& command : list.commands())
        std::visit([](const auto& c) { web::draw(c); }, command);
}

} // namespace app::web

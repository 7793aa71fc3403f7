#pragma once
// The draw list over the 3D view: the same commands as SdlBackend draws, as triangles and
// textured quads of the renderer's overlay, the text from a glyph atlas, all from the atlas's
// one texture, so the interface is a draw call or two however busy it is.

#include "app/window/DrawList.h"
#include "app/window/GlyphAtlas.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace view {
class Overlay;
}

namespace app::window {

class GlBackend : public DrawBackend {
  public:
    // `overlay` stays the caller's; the font file must exist (FontFinder).
    GlBackend(view::Overlay& overlay, const std::string& fontFile);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void draw(const DrawList& list) override;

  private:
    void rect(const DrawRect& r);
    void polygon(const DrawPolygon& p);
    void line(Point from, Point to, Rgba colour, float width = 1.5f);
    void dotted(const DrawLine& l);
    void circle(const DrawCircle& c);
    void text(const DrawText& t);
    void image(const DrawImage& i);
    void fillConvex(const Point* points, std::size_t count, Rgba colour);

    view::Overlay& overlay_;
    GlyphAtlas atlas_;
    std::string error_;
    int width_ = 1, height_ = 1;
};

} // namespace app::window

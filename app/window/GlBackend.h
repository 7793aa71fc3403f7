#pragma once
// The draw list over the 3D view: the same commands as SdlBackend draws, as triangles and
// textured quads of the renderer's overlay. Text runs are rendered once by SDL2_ttf in white
// and kept as textures while in use, tinted per run, so a still HUD costs no font work.

#include "app/window/DrawList.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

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
    TTF_Font* font(int pixels);

    struct CachedText {
        std::uint32_t texture = 0;
        int width = 0, height = 0;
        std::uint64_t usedFrame = 0;
    };

    view::Overlay& overlay_;
    std::string fontFile_;
    std::string error_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, CachedText> texts_;
    std::uint64_t frame_ = 0;
    int width_ = 1, height_ = 1;
};

} // namespace app::window

#pragma once
// The draw list on an SDL renderer (a window's, or a software renderer on a surface for
// screenshots and benchmarks), with SDL2_ttf for the text. Texts are rendered once and kept
// while they are in use, so a still HUD costs no font work per frame.

#include "app/window/DrawList.h"

#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace app::window {

class SdlBackend : public DrawBackend {
  public:
    // `renderer` stays the caller's; the font file must exist (FontFinder).
    SdlBackend(SDL_Renderer* renderer, const std::string& fontFile);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False, with the reason, when the font could not be opened.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void draw(const DrawList& list) override;

  private:
    void rect(const DrawRect& r);
    void polygon(const DrawPolygon& p);
    void line(const DrawLine& l);
    void circle(const DrawCircle& c);
    void text(const DrawText& t);
    void image(const DrawImage& i);
    void fillConvex(const Point* points, int count, Rgba colour);
    TTF_Font* font(int pixels);

    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t usedFrame = 0;
    };
    using TextKey = std::tuple<std::string, int, std::uint32_t>;

    SDL_Renderer* renderer_;
    std::string fontFile_;
    std::string error_;
    std::map<int, TTF_Font*> fonts_;
    std::map<TextKey, CachedText> texts_;
    std::uint64_t frame_ = 0;
};

} // namespace app::window

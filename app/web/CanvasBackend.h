#pragma once
// The draw list's browser backend: every command becomes one call into the page's canvas 2D
// glue (web/page.js), in CSS pixels; the page scales its canvas by the device pixel ratio, so
// lines and text stay sharp on a phone's screen.

#include "app/window/DrawList.h"

namespace app::web {

class CanvasBackend final : public window::DrawBackend {
  public:
    void draw(const window::DrawList& list) override;
};

} // namespace app::web

#pragma once
// A picture on an interface: a sprite (by name), a tint, and for filled images the part of
// it that shows (a progress bar's fill amount).

#include "engine/core/Math.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image : public Component {
  public:
    static void describe(meta::TypeBuilder<Image>& t);

    Color color{};
    std::string sprite; // empty: no sprite
    // Whether a touch on it stops there: an overlay's backdrop keeps presses off what is
    // behind it. Off for decorations (a light streak), which `screen` then leaves out.
    bool raycastTarget = true;
    // Registered as "type"; named apart from Component::type(), the registry's description.
    ImageType imageType = ImageType::Simple;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount); // clamped to 0..1

    // Resets the rectangle's size to the sprite's native size, as the sprite tables of the
    // loaded scenes give it. Without a sprite, or one no table knows, nothing changes.
    void setNativeSize();

  private:
    float fillAmount_ = 1.f;
};

} // namespace engine::ui

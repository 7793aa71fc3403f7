/*
 * Registers an image's settings, keeps its fill amount in range and sizes its rectangle to its
 * sprite on request. The sprite is held by name and looked up through the object's world when its
 * size is needed.
 */
#include "engine/ui/Image.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/UiMath.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

void Image::describe(meta::TypeBuilder<Image>& t) {
    // fillAmount is registered through its setter, so values set by that property are clamped too.
    t.field("color", &Image::color)
        .help("the tint (red, green, blue, alpha; 0 to 1)")
        .field("sprite", &Image::sprite)
        .help("the picture it shows, by sprite name")
        .field("raycastTarget", &Image::raycastTarget)
        .help("whether it catches presses")
        .field("type", &Image::imageType)
        .help("how the sprite fills the rectangle (simple, sliced, tiled, filled)")
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .help("how much of a filled image shows, 0 to 1")
        .op("SetNativeSize", &Image::setNativeSize)
        .help("sizes it to its sprite's own size");
    describeEnabled(t);
}

void Image::setFillAmount(float amount) {
    fillAmount_ = clamp01(amount);
}

void Image::setNativeSize() {
    if (sprite.empty())
        return;
    // A sprite with no known size leaves the rectangle as it was.
    if (const std::optional<Vec2> size = findSpriteSize(world(), sprite))
        transform().setSizeDelta(*size);
}

} // namespace engine::ui

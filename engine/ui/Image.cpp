/*
 * Clamps an image's fill and sizes its rectangle from the sprite tables, looking the sprite up by
 * name at the moment of the call.
 */
#include "engine/ui/Image.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/UiMath.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

void Image::describe(meta::TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("raycastTarget", &Image::raycastTarget)
        .field("type", &Image::imageType)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .op("SetNativeSize", &Image::setNativeSize);
    describeEnabled(t);
}

void Image::setFillAmount(float amount) {
    fillAmount_ = clamp01(amount);
}

void Image::setNativeSize() {
    // An image without a sprite must not match a table entry whose name is empty.
    if (sprite.empty())
        return;
    // Changing the sprite later does not resize the image; this has to be called again.
    if (const std::optional<Vec2> size = findSpriteSize(world(), sprite))
        transform().setSizeDelta(*size);
}

} // namespace engine::ui

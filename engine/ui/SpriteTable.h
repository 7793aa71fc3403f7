#pragma once
// Native sizes of sprites, for Image::SetNativeSize. Pictures are named, not loaded, so the
// sizes come from scene data: a SpriteTable component lists them. It is read where it sits
// (active or not), so its place in the scene does not order it against the images' hooks.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct SpriteSize {
    static void describe(meta::TypeBuilder<SpriteSize>& t);

    std::string name;
    Vec2 size{0.f};
};

class SpriteTable : public Component {
  public:
    static void describe(meta::TypeBuilder<SpriteTable>& t);

    std::vector<SpriteSize> sprites;
};

// The size the first table of the loaded scenes gives `sprite`, in hierarchy order.
std::optional<Vec2> findSpriteSize(const World& world, std::string_view sprite);

} // namespace engine::ui

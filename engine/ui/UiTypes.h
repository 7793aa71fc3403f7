#pragma once
// Registration of the interface widgets: Canvas, CanvasGroup, Text, Image, Button, Slider,
// ScrollRect, and the sprite-size table (SpriteTable, SpriteSize) that SetNativeSize reads.

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::ui {

void registerTypes(meta::Registry& registry);

// `enabled` on a widget is the component's own enabled flag, as scenes and queries see it.
template <class T> void describeEnabled(meta::TypeBuilder<T>& t) {
    t.template computed<bool>(
         "enabled", [](T& c) { return c.enabled(); }, [](T& c, bool on) { c.setEnabled(on); })
        .help("the widget's own switch; off, it is neither drawn nor pressed");
}

} // namespace engine::ui

/*
 * Publishes the text and colour of a Text widget to the type registry, together with the shared
 * enabled property.
 */
#include "engine/ui/Text.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

void Text::describe(meta::TypeBuilder<Text>& t) {
    t.field("text", &Text::text).field("color", &Text::color);
    describeEnabled(t);
}

} // namespace engine::ui

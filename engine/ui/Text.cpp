/*
 * Registers the words and tint of a text as plain fields, plus the enabled switch that
 * describeEnabled adds.
 */
#include "engine/ui/Text.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

void Text::describe(meta::TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .help("the words it shows")
        .field("color", &Text::color)
        .help("the tint (red, green, blue, alpha; 0 to 1)");
    describeEnabled(t);
}

} // namespace engine::ui

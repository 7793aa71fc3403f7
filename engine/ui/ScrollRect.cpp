/*
 * Keeps two scroll fractions and clamps what is written to them. Registry writes use the same
 * setters as code, so scene data outside 0 to 1 is clamped too.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/UiMath.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

void ScrollRect::describe(meta::TypeBuilder<ScrollRect>& t) {
    t.property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
               &ScrollRect::setHorizontalNormalizedPosition)
        .help("the scroll position across, 0 (left) to 1 (right)")
        .property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::setVerticalNormalizedPosition)
        .help("the scroll position down, 0 (bottom) to 1 (top)");
    describeEnabled(t);
}

void ScrollRect::setHorizontalNormalizedPosition(float p) {
    horizontal_ = clamp01(p);
}
// A NaN becomes 0 here, which is the bottom end and not the starting top.
void ScrollRect::setVerticalNormalizedPosition(float p) {
    vertical_ = clamp01(p);
}

} // namespace engine::ui

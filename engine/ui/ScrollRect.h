#pragma once
// A scroll view: where its content rests, as fractions of the scrollable range (0 is the left
// or bottom end, 1 the right or top end).

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class ScrollRect : public Component {
  public:
    static void describe(meta::TypeBuilder<ScrollRect>& t);

    float horizontalNormalizedPosition() const { return horizontal_; }
    void setHorizontalNormalizedPosition(float p); // clamped to 0..1
    float verticalNormalizedPosition() const { return vertical_; }
    void setVerticalNormalizedPosition(float p);

  private:
    float horizontal_ = 0.f; // left end
    float vertical_ = 1.f;   // top end: a list opens at its first row
};

} // namespace engine::ui

#pragma once
// Every visible canvas drawn from its widgets, with the visibility rules of `screen`
// (engine/ui/Visibility.h), onto a window of any size, and the places a pointer can work.
//
// Placement: a canvas covers the window. An element with a rect sits at its anchored
// position from its parent's centre (y up), sized by its sizeDelta; a root canvas's children
// are anchored to the window, their offsets scaled with the window's width and height from
// the reference 1920 x 1080, sizes by the smaller of the two scales. An element without a
// rect of its own: a plain container (no image, text or control on it) covers its parent; a
// widget takes the next row of a column centred in its parent, one row per visible unplaced
// widget, so dialogs written without placements still read top to bottom.
//
// On a window taller than wide a canvas with a portrait layout (engine/ui/Layout.h) is
// placed from its portrait reference size instead, each element by its rect's "portrait"
// place where it has one, every offset and size by the one scale that fits the reference in
// the window (centred: a layout keeps its proportions on any tall screen); its column is
// wider, and a text longer than its place wraps onto lines (a column's text row grows to
// hold them). Every other canvas keeps its landscape layout there.
//
// Drawing: images in their colour and alpha (a filled image shows its fill from the left),
// texts centred (dark on a light background), buttons with an outline, lighter under the
// pointer, grey when a press would not run them; sliders as a track, fill and knob; scroll
// views as an outline around their content.

#include "app/window/DrawList.h"
#include "engine/EngineFwd.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"

#include <optional>
#include <string>
#include <vector>

namespace app::window {

struct PixelRect {
    Point centre;
    Point size;
    bool contains(Point p) const {
        return p.x >= centre.x - size.x / 2 && p.x <= centre.x + size.x / 2 &&
               p.y >= centre.y - size.y / 2 && p.y <= centre.y + size.y / 2;
    }
};

enum class TargetKind {
    Button,
    Slider,
    ScrollView,
    TouchButton,
    TouchJoystick,
    TouchPad,
    Blocker // an image that takes the touch: nothing under it can be worked there
};

// A place the pointer can work, topmost last.
struct PointerTarget {
    TargetKind kind;
    PixelRect rect;
    engine::Ref<engine::Component> control;
    std::string label; // a button's label, for scripts and tests
    bool pressable = true;
};

struct WindowSize {
    float width = 1280.f;
    float height = 720.f;
};

class InterfaceView {
  public:
    static constexpr float kReferenceWidth = 1920.f;
    static constexpr float kReferenceHeight = 1080.f;

    // The smallest control (either side) and text drawn, in window pixels: a phone's page asks
    // for thumb-sized controls and readable text; the desktop window keeps the layout's own.
    // A control smaller than that grows about its centre.
    void setMinimums(float target, float text) {
        minTarget_ = target;
        minText_ = text;
    }

    // Draws the interface into `list` and lists its pointer targets.
    void build(const engine::World& world, WindowSize window, Point pointer, DrawList& list);
    const std::vector<PointerTarget>& targets() const { return targets_; }
    // The topmost control under `p`, or null (also where an image over the controls there
    // takes the touch).
    const PointerTarget* targetAt(Point p) const;
    // What a finger at `p` meets first, a blocker included, or null.
    const PointerTarget* hitAt(Point p) const;
    // The target a control is drawn as, or null when it is not on screen.
    const PointerTarget* targetOf(const engine::Component& control) const;
    // The visible button whose label (or name) is `label`, or null.
    const PointerTarget* buttonLabelled(const std::string& label) const;

  private:
    struct Frame {
        PixelRect rect;
        bool root = false;     // a canvas's own rectangle
        float alpha = 1.f;     // canvas groups above
        float backLight = 0.f; // luminance of the image behind, for the text's contrast
        float textWidth = 0.f; // upright, the width its text wraps at (0: no wrapping)
    };
    void children(const engine::GameObject& o, const Frame& parent);
    void object(const engine::GameObject& o, const Frame& at);
    PixelRect place(const engine::GameObject& o, const Frame& parent, int row, int rows,
                    int span = 1) const;
    // The layout the canvas being drawn is in.
    engine::ui::Orientation layout() const;
    float rowHeight() const;
    float columnWidth(const PixelRect& parent) const;
    // The column's rows an unplaced widget takes: upright, a text's as many as its lines need.
    int rowsFor(const engine::GameObject& o, const PixelRect& parent) const;
    // Upright, the width a text wraps at (0: it does not wrap).
    float textWidthOf(const engine::GameObject& o, const PixelRect& rect, bool inColumn) const;
    float textSize(float height) const;
    // The text's words in lines of about `width` at `size` (a word longer than that alone).
    std::vector<std::string> wrapped(const std::string& text, float size, float width) const;
    void button(const engine::GameObject& o, const Frame& at);
    void slider(const engine::GameObject& o, const Frame& at);
    void touchTargets(const engine::GameObject& o, const PixelRect& rect);
    // Draws its visible image, if any; the image's light for the text on it.
    std::optional<float> image(const engine::GameObject& o, const PixelRect& rect, float alpha);
    void joystick(const kits::touch::TouchJoystick& j, const PixelRect& rect, float alpha);

    // While a button's inside is drawn: its label is drawn apart, its images take no touch,
    // and the lightest of them tells the label's colour.
    class ButtonInside {
      public:
        ButtonInside(InterfaceView& view, const engine::ui::Text* label)
            : view_(view), savedText_(view.skipText_), savedLight_(view.lightInside_) {
            ++view_.insideButton_;
            view_.skipText_ = label;
            view_.lightInside_ = 0.f;
        }
        ~ButtonInside() {
            --view_.insideButton_;
            view_.skipText_ = savedText_;
            view_.lightInside_ = savedLight_;
        }
        ButtonInside(const ButtonInside&) = delete;
        ButtonInside& operator=(const ButtonInside&) = delete;
        float light() const { return view_.lightInside_; }

      private:
        InterfaceView& view_;
        const engine::ui::Text* savedText_;
        float savedLight_;
    };
    PixelRect atLeastMinimum(PixelRect rect) const;
    // The size of a one-line text that fits `width`, at most `size`.
    float fitted(const std::string& text, float size, float width) const;

    int insideButton_ = 0;
    const engine::ui::Text* skipText_ = nullptr;
    float lightInside_ = 0.f;
    DrawList* list_ = nullptr;
    WindowSize window_;
    Point pointer_;
    float scale_ = 1.f;                                  // of the canvas being drawn
    Point reference_{kReferenceWidth, kReferenceHeight}; // its layout's reference size
    bool upright_ = false;                               // its portrait layout is drawn
    float minTarget_ = 0.f;
    float minText_ = 8.f;
    std::vector<PointerTarget> targets_;
};

// Whether an object is a widget the column layout gives a row (an image, text or control).
bool isWidget(const engine::GameObject& o);

} // namespace app::window

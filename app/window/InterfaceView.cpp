/*
 * Turns the visible canvases of a world into draw calls and, in the same pass, a list of places a
 * pointer can work. build() sets the window and per-canvas layout state, then children() and
 * object() call each other down the tree: children() gives every child a rectangle, object() draws
 * it and records its targets. Buttons and sliders are drawn by their own methods, which end that
 * descent. Targets are appended in drawing order, so the hit tests read them from the back to find
 * the topmost. The lookups answer from the last build().
 */
#include "app/window/InterfaceView.h"

#include "app/window/Palette.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "kits/touch/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app::window {

namespace {

constexpr float kRowHeight = 90.f; // reference pixels
constexpr float kRowWidth = 600.f;
constexpr float kUprightRowWidth = 940.f;  // of a portrait layout's 1080: a phone's width, nearly
constexpr float kLineSpacing = 1.25f;      // of the text's size, between wrapped lines
constexpr float kUprightTextWidth = 0.92f; // of the window, for a text with no width of its own
constexpr float kRowGap = 10.f;      // window pixels, between a column's controls of minimum size
constexpr float kTextShare = 0.45f;  // of the element's height, at most
constexpr float kMaxTextSize = 40.f; // reference pixels
// Compared with a luminance from 0 to 1: above it a light text, or a button's label, is drawn dark
// instead.
constexpr float kLightBackground = 0.6f;
constexpr float kCharWidth = 0.6f; // of the text's height, about, for a line's width

// The weights add up to 1, so white gives 1 and black 0. Alpha is left out; image() multiplies it
// in for itself.
float luminance(const engine::Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

bool hasOwnGroupAlphaZero(const engine::GameObject& o) {
    return engine::ui::hidesSubtree(o);
}

// This object's groups alone: children() multiplies the result into the parent's alpha, so fades
// add up on the way down. A root canvas starts from groupAlpha() instead.
float ownAlpha(const engine::GameObject& o) {
    float a = 1.f;
    for (const engine::ui::CanvasGroup* g : o.getComponents<engine::ui::CanvasGroup>())
        if (g->enabled())
            a *= g->alpha();
    return a;
}

// The first enabled component of the type; a disabled one ahead of it is passed over.
template <class T> T* enabledOn(const engine::GameObject& o) {
    for (T* c : o.getComponents<T>())
        if (c->enabled())
            return c;
    return nullptr;
}

} // namespace

// The button is asked for without the enabled test: a disabled button still takes its row and is
// drawn greyed by button().
bool isWidget(const engine::GameObject& o) {
    return enabledOn<engine::ui::Image>(o) || enabledOn<engine::ui::Text>(o) ||
           o.getComponent<engine::ui::Button>() || enabledOn<engine::ui::Slider>(o) ||
           enabledOn<engine::ui::ScrollRect>(o) || enabledOn<kits::touch::TouchButton>(o) ||
           enabledOn<kits::touch::TouchJoystick>(o) || enabledOn<kits::touch::TouchPad>(o);
}

void InterfaceView::build(const engine::World& world, WindowSize window, Point pointer,
                          DrawList& list) {
    list_ = &list;
    window_ = window;
    pointer_ = pointer;
    const engine::ui::Orientation screen = engine::ui::orientationOf(window.width, window.height);
    // The lookups return pointers into this vector, so a pointer kept from an earlier build() is
    // invalid from here on.
    targets_.clear();
    // Order matters: a later canvas is drawn over an earlier one and its targets win in hitAt().
    for (const engine::ui::Canvas* c : engine::ui::visibleRootCanvases(world)) {
        const engine::GameObject& o = c->gameObject();
        const engine::ui::CanvasLayout layout = engine::ui::layoutOf(*c, screen);
        // upright_, reference_ and scale_ belong to the canvas being drawn. The placing and text
        // helpers read them, so they must be set before anything of this canvas is placed or
        // drawn.
        upright_ = layout.orientation == engine::ui::Orientation::Portrait;
        reference_ = {layout.reference.x, layout.reference.y};
        // The smaller ratio, so that the whole reference fits: a 1600 x 720 window on 1920 x 1080
        // gives min(0.83, 0.67) = 0.67.
        scale_ = std::min(window.width / reference_.x, window.height / reference_.y);
        Frame root;
        root.rect = {{window.width / 2, window.height / 2}, {window.width, window.height}};
        root.root = true;
        root.alpha = engine::ui::groupAlpha(o);
        // The canvas's own image covers the window: a dialog's dim backdrop.
        root.backLight = image(o, root.rect, root.alpha).value_or(0.f);
        // After the canvas's own image, so that the children's targets lie above the blocker the
        // image may have added.
        children(o, root);
    }
    // The list belongs to the caller and is used during the build alone; no pointer to it is kept.
    list_ = nullptr;
}

engine::ui::Orientation InterfaceView::layout() const {
    return upright_ ? engine::ui::Orientation::Portrait : engine::ui::Orientation::Landscape;
}

// At scale 0.67 a row is 60 pixels; with a minimum target of 70 it becomes 80, the control and its
// gap.
float InterfaceView::rowHeight() const {
    // With a minimum control size a row also keeps a gap below its control.
    return std::max(kRowHeight * scale_, minTarget_ > 0.f ? minTarget_ + kRowGap : 0.f);
}

float InterfaceView::columnWidth(const PixelRect& parent) const {
    return std::min((upright_ ? kUprightRowWidth : kRowWidth) * scale_, parent.size.x);
}

// Tries three cases in turn: an element with a placement, a plain container, and a widget in the
// column. `row` and `span` count in rows from the column's top, and `rows` is the whole column's
// count, at least 1 because the parent's height is divided by it.
PixelRect InterfaceView::place(const engine::GameObject& o, const Frame& parent, int row, int rows,
                               int span) const {
    const engine::ui::Placement p = engine::ui::placementOf(o.transform(), layout());
    if (p.placed) {
        const engine::Vec2 size = p.sizeDelta * scale_;
        // A landscape layout's top level stretches with the window's sides; a portrait one
        // keeps its proportions at any shape of tall screen, centred.
        const bool stretched = parent.root && !upright_;
        // Stretching moves the offsets, not the sizes: those keep scale_, so a wide window spreads
        // elements apart without distorting them.
        const float sx = stretched ? window_.width / reference_.x : scale_;
        const float sy = stretched ? window_.height / reference_.y : scale_;
        // Anchored positions count y upwards and window pixels downwards, hence the minus.
        return {{parent.rect.centre.x + p.anchoredPosition.x * sx,
                 parent.rect.centre.y - p.anchoredPosition.y * sy},
                {size.x, size.y}};
    }
    if (!isWidget(o))
        return parent.rect;
    // A column too long for its parent shrinks its rows to fit: ten rows in 300 pixels get 30
    // each, whatever rowHeight() says.
    const float height = std::min(rowHeight(), parent.rect.size.y / rows);
    const float width = columnWidth(parent.rect);
    // The column is centred as a whole: three rows of 60 in a 720 pixel window start at 360 - 90 =
    // 270, with their centres at 300, 360 and 420.
    const float top = parent.rect.centre.y - height * rows / 2;
    const float tall = height * span;
    // With a minimum size the gap comes off the row's height, half above and half below as the
    // centre stays. The min() below keeps the result inside its rows when they were shrunk.
    const float drawn = minTarget_ > 0.f ? std::max(tall - kRowGap, minTarget_) : tall;
    PixelRect out{{parent.rect.centre.x, top + height * (row + span / 2.f)},
                  {width, std::min(drawn, tall)}};
    // Upright the column is about as wide as the window: a slider's track leaves room on
    // its left for its name.
    if (upright_ && enabledOn<engine::ui::Slider>(o)) {
        // The same text size slider() works out for the name, so the room taken here matches what
        // is drawn there.
        const float size =
            std::max(std::min(out.size.y * kTextShare, kMaxTextSize * scale_), minText_);
        // The estimated width of the name plus 1.5 text sizes, one of them being the distance
        // slider() leaves before the track. "Music" at 20 pixels takes (0.6 * 5 + 1.5) * 20 = 90.
        const float name = (kCharWidth * static_cast<float>(o.name().size()) + 1.5f) * size;
        // A long name takes at most half the width, so a track is left to drag on.
        const float room = std::min(name, out.size.x / 2);
        out.size.x -= room;
        // Moving the centre by half of what was cut keeps the right edge where it was.
        out.centre.x += room / 2;
    }
    return out;
}

// children() asks this twice for a widget, to count the rows and then to place it. Both calls must
// get the same parent rectangle, or the column would not add up.
int InterfaceView::rowsFor(const engine::GameObject& o, const PixelRect& parent) const {
    if (!upright_ || o.getComponent<engine::ui::Button>())
        return 1;
    const engine::ui::Text* text = engine::ui::visibleText(o);
    if (!text)
        return 1;
    const float row = rowHeight();
    const float size = textSize(row);
    const auto lines = static_cast<float>(wrapped(text->text, size, columnWidth(parent)).size());
    const float needed = lines * size * kLineSpacing + (minTarget_ > 0.f ? kRowGap : 0.f);
    // Rounds up to whole rows. Three lines at size 40 need 150 pixels, which is two rows of 90.
    // The small subtraction keeps a rounding error in the division from adding an empty row.
    return std::max(1, static_cast<int>(std::ceil(needed / row - 0.001f)));
}

// The formula object() uses for a text outside a button, so the wrapping is measured at the size
// drawn. In a full row the cap decides: 90 * 0.9 = 81 is above 40 reference pixels.
float InterfaceView::textSize(float height) const {
    return std::max(std::min(height * kTextShare * 2.f, kMaxTextSize * scale_), minText_);
}

// Fills each line with as many words as fit by an estimated character width: 250 pixels at size 20
// hold 250 / 12, so 20 characters. At least one line comes back, an empty one for an empty text,
// and object() counts on that.
std::vector<std::string> InterfaceView::wrapped(const std::string& text, float size,
                                                float width) const {
    const auto fits = static_cast<std::size_t>(std::max(1.f, width / (kCharWidth * size)));
    std::vector<std::string> lines;
    std::string line;
    std::size_t from = 0;
    // `<=` lets an empty text through once; `from` ends one past the size, which stops the loop.
    while (from <= text.size()) {
        std::size_t end = text.find(' ', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(from, end - from);
        // The 1 is the space that would join the word to the line. An empty line takes any word,
        // so one that is too long stays whole.
        if (!line.empty() && line.size() + 1 + word.size() > fits) {
            lines.push_back(line);
            line = word;
        } else {
            line = line.empty() ? word : line + " " + word;
        }
        from = end + 1;
    }
    lines.push_back(line);
    return lines;
}

void InterfaceView::children(const engine::GameObject& o, const Frame& parent) {
    // A child with no place in this canvas's layout may still have one in the other, so whether it
    // joins the column is asked per layout.
    const auto inColumn = [&](const engine::GameObject& c) {
        return !engine::ui::placementOf(c.transform(), layout()).placed && isWidget(c);
    };
    // The rows are counted first, because place() needs the total to centre the column before the
    // first widget is drawn.
    int rows = 0;
    for (const auto& c : o.children())
        if (!hasOwnGroupAlphaZero(*c) && inColumn(*c))
            rows += rowsFor(*c, parent.rect);
    int row = 0;
    for (const auto& c : o.children()) {
        // The same test as in the count above; if the two differed, the column would be off centre
        // or run past its rows.
        if (hasOwnGroupAlphaZero(*c))
            continue;
        const bool column = inColumn(*c);
        const int span = column ? rowsFor(*c, parent.rect) : 1;
        // The copy also hands down backLight, so a text without an image of its own is judged
        // against the nearest image above it.
        Frame at = parent;
        // Offsets stretch with the window for a canvas's direct children alone; deeper elements
        // follow their parent at scale_.
        at.root = false;
        // The count is 0 when all visible children are placed or containers; the 1 keeps the
        // division in place() valid.
        at.rect = place(*c, parent, row, std::max(rows, 1), span);
        at.alpha = parent.alpha * ownAlpha(*c);
        at.textWidth = textWidthOf(*c, at.rect, column);
        row += column ? span : 0;
        object(*c, at);
    }
}

float InterfaceView::textWidthOf(const engine::GameObject& o, const PixelRect& rect,
                                 bool inColumn) const {
    if (!upright_)
        return 0.f;
    // A portrait place may leave out its size. The landscape width would then be a poor measure
    // for wrapping, so the window's width is used below.
    const auto& portrait = o.transform().portrait();
    if (inColumn || (portrait && portrait->sizeDelta))
        return rect.size.x;
    return window_.width * kUprightTextWidth; // a placed text given no width upright
}

PixelRect InterfaceView::atLeastMinimum(PixelRect rect) const {
    rect.size.x = std::max(rect.size.x, minTarget_);
    rect.size.y = std::max(rect.size.y, minTarget_);
    return rect;
}

// The order of steps is the stacking order: own touch targets, image, outline, text, then children
// on top. A button or slider returns early, as its own method draws all there is of it.
void InterfaceView::object(const engine::GameObject& o, const Frame& at) {
    const bool control = o.getComponent<engine::ui::Button>() || enabledOn<engine::ui::Slider>(o) ||
                         enabledOn<kits::touch::TouchButton>(o);
    // Growing restarts the method with the larger rectangle, so drawing and targets agree. The
    // second pass finds nothing left to grow, so it goes one level deep. Controls inside a button
    // keep their size.
    if (control && minTarget_ > 0.f && insideButton_ == 0) {
        Frame grown = at;
        grown.rect = atLeastMinimum(at.rect);
        if (grown.rect.size.x != at.rect.size.x || grown.rect.size.y != at.rect.size.y) {
            object(o, grown);
            return;
        }
    }
    // Listed before the object's other targets and its children's, which therefore win where they
    // overlap.
    touchTargets(o, at.rect);
    if (o.getComponent<engine::ui::Button>()) {
        button(o, at);
        return;
    }
    if (enabledOn<engine::ui::Slider>(o)) {
        slider(o, at);
        return;
    }
    Frame inside = at;
    inside.backLight = image(o, at.rect, at.alpha).value_or(at.backLight);
    if (const auto* j = enabledOn<kits::touch::TouchJoystick>(o))
        joystick(*j, at.rect, at.alpha);
    // The target goes in before the content is drawn, so a button inside the view is hit ahead of
    // the view itself.
    if (auto* scroll = enabledOn<engine::ui::ScrollRect>(o)) {
        list_->rect({at.rect.centre, at.rect.size, 0.f, palette::outline, false});
        targets_.push_back({TargetKind::ScrollView, at.rect,
                            engine::Ref<engine::Component>(*scroll), o.name(), true});
    }
    if (const engine::ui::Text* text = engine::ui::visibleText(o, skipText_)) {
        // A light text on a light image alone is changed; a dark or strongly coloured one keeps
        // its colour. The text's own alpha is kept either way.
        const bool light = inside.backLight > kLightBackground && luminance(text->color) > 0.5f;
        const engine::Color c =
            light ? engine::Color{0.08f, 0.08f, 0.1f, text->color.a} : text->color;
        float size = std::min(at.rect.size.y * kTextShare * 2.f, kMaxTextSize * scale_);
        // Inside a button a text keeps to its width (a day's reward on its card).
        if (insideButton_ > 0)
            size = fitted(text->text, size, at.rect.size.x);
        size = std::max(size, minText_);
        // Upright, a line longer than its place wraps, the lines centred on it.
        const std::vector<std::string> lines = insideButton_ == 0 && at.textWidth > 0.f
                                                   ? wrapped(text->text, size, at.textWidth)
                                                   : std::vector<std::string>{text->text};
        // Starts half the block's height above the centre: three lines at size 20 are 25 apart, so
        // the first sits 25 above.
        const float first =
            at.rect.centre.y - size * kLineSpacing * static_cast<float>(lines.size() - 1) / 2.f;
        for (std::size_t i = 0; i < lines.size(); ++i)
            list_->text({{at.rect.centre.x, first + size * kLineSpacing * static_cast<float>(i)},
                         lines[i],
                         size,
                         toRgba(c, at.alpha),
                         TextAlign::Centre});
    }
    children(o, inside);
}

void InterfaceView::button(const engine::GameObject& o, const Frame& at) {
    const auto& b = *o.getComponent<engine::ui::Button>();
    const bool pressable = b.isActiveAndEnabled() && b.isInteractable();
    const engine::ui::Image* image = engine::ui::visibleImage(o);
    engine::Color fill = image ? image->color : palette::buttonFace;
    // Being greyed comes before the pointer test, so a button that cannot be pressed does not
    // light up.
    if (!pressable)
        fill = palette::greyedFace;
    else if (at.rect.contains(pointer_))
        fill = lighter(fill);
    // A white face (the plain button image) reads as a dark button with a light edge.
    const engine::Color face = luminance(fill) > kLightBackground && pressable
                                   ? mix(fill, palette::buttonFace, 0.75f)
                                   : fill;
    list_->image({at.rect.centre, at.rect.size, toRgba(face, at.alpha), 1.f});
    list_->rect({at.rect.centre, at.rect.size, 0.f,
                 pressable ? palette::outline : palette::greyedText, false});
    // A greyed button is listed too, with `pressable` false, so it still takes the touch instead
    // of letting it through to what lies beneath.
    targets_.push_back({TargetKind::Button, at.rect,
                        engine::Ref<engine::Component>(const_cast<engine::ui::Button&>(b)),
                        b.label(), pressable});
    // What else is inside (a reward, a countdown badge, an icon, a touch area) is drawn as
    // part of the button: it takes no touch of its own, the button does.
    const engine::ui::Text* labelText = b.labelText();
    Frame inside = at;
    inside.backLight = luminance(face);
    // Must exist before the children are drawn and until light() is read below. Leaving the method
    // puts the saved values back, so a button nested in another does not disturb the outer one's
    // label or light.
    const ButtonInside scope(*this, labelText);
    for (const auto& c : o.children()) {
        if (engine::ui::hidesSubtree(*c))
            continue;
        Frame child = inside;
        // Each child is placed by itself as a column of one, so unplaced ones are centred on the
        // button rather than stacked.
        child.rect = place(*c, inside, 0, 1);
        object(*c, child);
    }
    // The label last, on top, where its own rect puts it; dark on a light badge or highlight.
    const engine::GameObject* labelObject = labelText ? &labelText->gameObject() : nullptr;
    // A label on the button's own object, or one without a rect, is centred on the whole button.
    const PixelRect labelRect =
        labelObject && labelObject != &o && labelObject->transform().isRect()
            ? place(*labelObject, inside, 0, 1)
            : at.rect;
    // The face was drawn without image(), so it does not count here: a button with no images
    // inside has light 0 and gets a white label.
    const bool onLight = scope.light() > kLightBackground;
    const engine::Color textColour = !pressable ? palette::greyedTextC
                                     : onLight  ? engine::Color{0.08f, 0.08f, 0.1f, 1.f}
                                                : engine::Color{1, 1, 1, 1};
    const std::string label = b.label();
    list_->text({labelRect.centre, label,
                 fitted(label, at.rect.size.y * kTextShare, at.rect.size.x),
                 toRgba(textColour, at.alpha), TextAlign::Centre});
}

// The largest size at which the estimated width fills 92% of `width`. Ten characters in 120 pixels
// give 110.4 / 6 = 18.4. The minimum text size wins over the fit, and an empty text counts as one
// character to avoid dividing by zero.
float InterfaceView::fitted(const std::string& text, float size, float width) const {
    const float wide = kCharWidth * static_cast<float>(std::max<std::size_t>(text.size(), 1));
    return std::max(std::min({size, kMaxTextSize * scale_, width * 0.92f / wide}), minText_);
}

void InterfaceView::slider(const engine::GameObject& o, const Frame& at) {
    // The caller has to have found an enabled slider; there is no null test here.
    auto& s = *enabledOn<engine::ui::Slider>(o);
    const float span = s.maxValue() - s.minValue();
    // An empty range would divide by zero, so it shows as 0. A value of 4 in 0 to 10 gives 0.4,
    // which puts the knob 200 pixels along a 500 pixel track.
    const float share = span > 0.f ? (s.value() - s.minValue()) / span : 0.f;
    const Point track{at.rect.size.x, std::max(at.rect.size.y * 0.3f, 4.f)};
    list_->image({at.rect.centre, track, toRgba(palette::greyedFace, at.alpha), 1.f});
    // The same rectangle as the track beneath, filled from the left up to `share`.
    list_->image({at.rect.centre, track, toRgba(palette::sliderFill, at.alpha), share});
    const Point knob{at.rect.centre.x - at.rect.size.x / 2 + at.rect.size.x * share,
                     at.rect.centre.y};
    list_->circle({knob, at.rect.size.y * 0.5f, palette::outline, true, 1.f});
    // Its name before the track, as `screen` gives it ("Music"): which slider is which.
    const float size =
        std::max(std::min(at.rect.size.y * kTextShare, kMaxTextSize * scale_), minText_);
    list_->text({{at.rect.centre.x - at.rect.size.x / 2 - size, at.rect.centre.y},
                 o.name(),
                 size,
                 toRgba(engine::Color{1, 1, 1, 1}, at.alpha),
                 TextAlign::Right});
    // The target is the element's full height, not the thin track, so it is easier to grab.
    targets_.push_back(
        {TargetKind::Slider, at.rect, engine::Ref<engine::Component>(s), o.name(), true});
}

// Returns nothing when there is no visible image, which differs from a black one's 0: object()
// then keeps the light from further up.
std::optional<float> InterfaceView::image(const engine::GameObject& o, const PixelRect& rect,
                                          float alpha) {
    const engine::ui::Image* image = engine::ui::visibleImage(o);
    if (!image)
        return std::nullopt;
    // A fill below 1 shows as such even on an image that is not of the Filled type.
    const float fill =
        image->imageType == engine::ui::ImageType::Filled || image->fillAmount() < 1.f
            ? image->fillAmount()
            : 1.f;
    list_->image({rect.centre, rect.size, toRgba(image->color, alpha), fill});
    // A control's own image is the control's face: the control takes the touch there.
    const bool ownControl =
        enabledOn<engine::ui::ScrollRect>(o) || enabledOn<kits::touch::TouchButton>(o) ||
        enabledOn<kits::touch::TouchJoystick>(o) || enabledOn<kits::touch::TouchPad>(o);
    // Alpha weakens the light: white at half alpha gives 0.5, below the light threshold, so text
    // on it keeps its colour.
    const float light = luminance(image->color) * image->color.a * alpha;
    // Images inside a button add no blocker, which would otherwise lie above the button's target
    // and swallow its clicks.
    if (insideButton_ > 0)
        lightInside_ = std::max(lightInside_, light);
    else if (image->raycastTarget && !ownControl && engine::ui::groupsBlockRaycasts(o))
        targets_.push_back({TargetKind::Blocker, rect,
                            engine::Ref<engine::Component>(const_cast<engine::ui::Image&>(*image)),
                            o.name(), false});
    return light;
}

// A stick, a steering wheel or a pedal, so a player sees what to touch and which way: its
// outline, a knob where it is held, its name, and the ends of a one-axis control marked.
void InterfaceView::joystick(const kits::touch::TouchJoystick& j, const PixelRect& rect,
                             float alpha) {
    // An axis counts when it has a name. With both, the control is a plain stick without guide
    // line or end marks.
    const bool across = !j.horizontalAxis.empty(), upDown = !j.verticalAxis.empty();
    // Alpha has to stay within 0 to 1, or the product would not fit the byte.
    const Rgba line = palette::outline.withAlpha(static_cast<std::uint8_t>(200 * alpha));
    list_->rect({rect.centre, rect.size, 0.f,
                 palette::outline.withAlpha(static_cast<std::uint8_t>(255 * alpha)), false});
    const float halfX = rect.size.x / 2, halfY = rect.size.y / 2;
    if (across && !upDown)
        list_->line({{rect.centre.x - halfX * 0.8f, rect.centre.y},
                     {rect.centre.x + halfX * 0.8f, rect.centre.y},
                     line,
                     true});
    if (upDown && !across)
        list_->line({{rect.centre.x, rect.centre.y - halfY * 0.8f},
                     {rect.centre.x, rect.centre.y + halfY * 0.8f},
                     line,
                     true});
    const engine::Vec2 v = j.shown();
    // The same 0.8 as the guide line, so a full deflection of 1 puts the knob on the line's end,
    // inside the outline. Up is positive in `v`, hence the minus for y.
    const Point knob{rect.centre.x + v.x * halfX * 0.8f, rect.centre.y - v.y * halfY * 0.8f};
    const float radius = std::max(std::min(halfX, halfY) * 0.35f, 6.f);
    list_->circle({knob, radius, line, true, 1.f});
    // Never below 10 pixels here, even where the general minimum is lower.
    const float size =
        std::max(std::min(kMaxTextSize * scale_, halfY * 0.4f), std::max(minText_, 10.f));
    const Rgba text = palette::outline.withAlpha(static_cast<std::uint8_t>(255 * alpha));
    const Point nameAt{rect.centre.x, rect.centre.y + halfY - size};
    list_->text({nameAt, j.gameObject().name(), size, text, TextAlign::Centre});
    const float endSize = size * 1.4f;
    if (across && !upDown) {
        list_->text({{rect.centre.x - halfX + endSize, rect.centre.y},
                     "<",
                     endSize,
                     text,
                     TextAlign::Centre});
        list_->text({{rect.centre.x + halfX - endSize, rect.centre.y},
                     ">",
                     endSize,
                     text,
                     TextAlign::Centre});
    }
    if (upDown && !across) {
        list_->text({{rect.centre.x, rect.centre.y - halfY + endSize},
                     "+",
                     endSize,
                     text,
                     TextAlign::Centre});
        // Raised further than the "+" is lowered, to clear the name at the bottom: 1.4 * 1.8 = 2.5
        // text sizes above the edge, against one for the name.
        list_->text({{rect.centre.x, rect.centre.y + halfY - endSize * 1.8f},
                     "-",
                     endSize,
                     text,
                     TextAlign::Centre});
    }
}

// A touch button is labelled with its input's name, the other two with their object's name.
void InterfaceView::touchTargets(const engine::GameObject& o, const PixelRect& rect) {
    if (auto* b = enabledOn<kits::touch::TouchButton>(o))
        targets_.push_back({TargetKind::TouchButton, rect, engine::Ref<engine::Component>(*b),
                            b->buttonName, true});
    if (auto* j = enabledOn<kits::touch::TouchJoystick>(o))
        targets_.push_back(
            {TargetKind::TouchJoystick, rect, engine::Ref<engine::Component>(*j), o.name(), true});
    if (auto* p = enabledOn<kits::touch::TouchPad>(o))
        targets_.push_back(
            {TargetKind::TouchPad, rect, engine::Ref<engine::Component>(*p), o.name(), true});
}

// Backwards, so the last drawn comes first. A target whose control reference is empty is passed
// over and the search goes on beneath it. The pointer returned holds until the next build().
const PointerTarget* InterfaceView::hitAt(Point p) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (it->rect.contains(p) && it->control)
            return &*it;
    return nullptr;
}

// A blocker ends the search with null; the control underneath it is not looked for.
const PointerTarget* InterfaceView::targetAt(Point p) const {
    const PointerTarget* t = hitAt(p);
    return t && t->kind != TargetKind::Blocker ? t : nullptr;
}

// Compares addresses, so a component that was not listed in the last build() gives null.
const PointerTarget* InterfaceView::targetOf(const engine::Component& control) const {
    for (const PointerTarget& t : targets_)
        if (t.control.get() == &control)
            return &t;
    return nullptr;
}

// Searches from the front: of two buttons with the same label, the one drawn first is returned. It
// may be a greyed one, so callers have to look at `pressable`.
const PointerTarget* InterfaceView::buttonLabelled(const std::string& label) const {
    for (const PointerTarget& t : targets_)
        if (t.kind == TargetKind::Button && t.label == label && t.control)
            return &t;
    return nullptr;
}

} // namespace app::window

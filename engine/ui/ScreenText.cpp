/*
 * Writes the visible interface as indented text by walking the object tree below each visible root
 * canvas. renderScreen makes one Writer for the whole pass; its object() picks a single form for
 * an object (button, slider, image, text or container) and, except for a slider, goes on through
 * children() one level deeper. The Writer also remembers the label of the button it is inside, so
 * that this text is not printed twice.
 */
#include "engine/ui/ScreenText.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace engine::ui {

namespace {

std::string fixed2(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v == 0.f ? 0.f : v)); // no "-0.00"
    return buf;
}

// At most six significant digits and no trailing zeros: 1 gives "1" and 0.25 gives "0.25".
std::string shortest(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v == 0.f ? 0.f : v));
    return buf;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        // Written as a backslash and an n, so that one text stays on one output line.
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

const Slider* enabledSlider(const GameObject& o) {
    for (const Slider* s : o.getComponents<Slider>())
        if (s->enabled())
            return s;
    return nullptr;
}

class Writer {
  public:
    // The function is kept by reference and must outlive the writer; the parameter of renderScreen
    // does.
    explicit Writer(const std::function<bool(const Button&)>& reachable) : reachable_(reachable) {}

    std::string children(const GameObject& o, int depth) {
        std::string out;
        for (const auto& c : o.children())
            out += object(*c, depth);
        return out;
    }

    // The order of the tests decides the form: a button wins over a slider, and an image over a
    // text on the same object, which then goes one level below it. The button is taken whether or
    // not it is enabled, so a disabled one is still listed, as [x].
    std::string object(const GameObject& o, int depth) {
        if (hidesSubtree(o))
            return {};
        const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
        if (const Button* b = o.getComponent<Button>())
            return button(*b, pad, depth);
        if (const Slider* s = enabledSlider(o))
            return pad + o.name() + ": " + fixed2(s->value()) + " (" + shortest(s->minValue()) +
                   ".." + shortest(s->maxValue()) + ")\n";
        const Text* text = visibleText(o);
        if (const Image* image = readableImage(o, text)) {
            std::string out = pad + o.name() + fill(*image) + "\n";
            if (text)
                out += pad + "  " + quoted(text->text) + "\n";
            return out + children(o, depth + 1);
        }
        if (text)
            return pad + quoted(text->text) + "\n" + children(o, depth + 1);
        // The inside is written first, because a container with nothing visible in it must not
        // leave its name behind.
        const std::string inside = children(o, depth + 1);
        return inside.empty() ? inside : pad + o.name() + "\n" + inside;
    }

  private:
    std::string button(const Button& b, const std::string& pad, int depth) {
        const bool pressable =
            b.isActiveAndEnabled() && b.isInteractable() && (!reachable_ || reachable_(b));
        // Buttons can nest: an inner one replaces label_ while its subtree is written, and the
        // outer label is put back for the rest of the outer button's children.
        const Text* saved = label_;
        label_ = b.labelText();
        std::string out = pad + (pressable ? "[ ] " : "[x] ") + b.label() + "\n";
        // Starts below the button's object, so an image or text on that object itself adds no
        // line.
        out += children(b.gameObject(), depth + 1);
        label_ = saved;
        return out;
    }

    const Text* visibleText(const GameObject& o) const { return ui::visibleText(o, label_); }

    // An image that takes no touch, says nothing and shows no fill is decoration (a light
    // streak): left out like a plain container.
    static const Image* readableImage(const GameObject& o, const Text* text) {
        const Image* i = visibleImage(o);
        if (i && !i->raycastTarget && !text && fill(*i).empty())
            return nullptr;
        return i;
    }

    // An empty result also tells readableImage that there is no fill to show. A filled image at 1
    // still gives " fill 1.00".
    static std::string fill(const Image& i) {
        return i.imageType == ImageType::Filled || i.fillAmount() < 1.f
                   ? " fill " + fixed2(i.fillAmount())
                   : "";
    }

    const Text* label_ = nullptr; // the label of the button being written, listed on its line
    const std::function<bool(const Button&)>& reachable_;
};

} // namespace

std::string renderScreen(const World& world, const std::function<bool(const Button&)>& reachable) {
    std::string out;
    Writer writer(reachable);
    for (const Canvas* c : visibleRootCanvases(world)) {
        const GameObject& o = c->gameObject();
        out += "[canvas " + o.name() + "]\n" + writer.children(o, 1);
    }
    // A canvas with nothing visible inside still writes its heading, so this line appears only
    // when there is no root canvas to show.
    return out.empty() ? "(nothing on screen)\n" : out;
}

} // namespace engine::ui

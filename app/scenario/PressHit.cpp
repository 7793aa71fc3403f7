/*
 * Finds out whether something drawn over a button would take a press meant for it. The constructor
 * lays the world's interface out once, and coverOf then compares the button's own target with
 * whatever is hit at its centre, so answers reflect the layout at construction. A covering target
 * is put into words from its name, path and shown text.
 */
#include "app/scenario/PressHit.h"

#include "app/scenario/ScriptAst.h"
#include "app/window/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"

namespace app::scenario {

namespace {

bool isWithin(const engine::GameObject& o, const engine::GameObject& ancestor) {
    for (const engine::GameObject* at = &o; at; at = at->parent())
        if (at == &ancestor)
            return true;
    return false;
}

// The first text shown on or under the covering object, a button's label aside: what the
// player reads there ("Loading...").
std::string shownText(const engine::GameObject& o) {
    // Returning here drops the whole branch, so a button inside an overlay does not lend its label
    // as the overlay's message.
    if (engine::ui::hidesSubtree(o) || o.getComponent<engine::ui::Button>())
        return {};
    if (const engine::ui::Text* t = engine::ui::visibleText(o); t && !t->text.empty())
        return t->text;
    for (const auto& c : o.children())
        if (std::string text = shownText(*c); !text.empty())
            return text;
    return {};
}

std::string describe(const window::PointerTarget& t) {
    const engine::GameObject& o = t.control->gameObject();
    const auto* b = dynamic_cast<const engine::ui::Button*>(t.control.get());
    std::string out = b ? "the button " + quoteText(b->label()) : o.name();
    out += " (" + o.path() + ")";
    if (const std::string text = shownText(o); !b && !text.empty())
        out += " showing " + quoteText(text);
    return out;
}

} // namespace

PressReach::PressReach(const engine::World& world) {
    // The layout's reference size: every screen of that shape lays out alike.
    const window::WindowSize size{window::InterfaceView::kReferenceWidth,
                                  window::InterfaceView::kReferenceHeight};
    window::DrawList list;
    // The view is what is kept; the draw list is a by-product dropped here. The pointer sits at
    // -1, -1, outside the layout.
    view_.build(world, size, {-1.f, -1.f}, list);
}

std::optional<std::string> PressReach::coverOf(const engine::ui::Button& button) const {
    const window::PointerTarget* own = view_.targetOf(button);
    if (!own)
        return std::nullopt;
    const window::PointerTarget* hit = view_.hitAt(own->rect.centre);
    // A hit on the button's own child, such as its label, still counts as reaching the button.
    if (!hit || hit == own || isWithin(hit->control->gameObject(), button.gameObject()))
        return std::nullopt;
    return describe(*hit);
}

} // namespace app::scenario

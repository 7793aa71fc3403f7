#include "app/scenario/PressHit.h"

#include "app/scenario/ScriptAst.h"
#include "app/window/DrawList.h"
#include "app/window/InterfaceView.h"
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

// The first text shown on or under the covering object: what the player reads there.
std::string shownText(const engine::GameObject& o) {
    std::string text;
    o.visitSubtree(false, [&](const engine::GameObject& c) {
        if (const engine::ui::Text* t = engine::ui::visibleText(c); t && !t->text.empty()) {
            text = t->text;
            return false;
        }
        return true;
    });
    return text;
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

std::optional<std::string> coverOf(const engine::World& world, const engine::ui::Button& button) {
    // The layout's reference size: every screen of that shape lays out alike.
    const window::WindowSize size{window::InterfaceView::kReferenceWidth,
                                  window::InterfaceView::kReferenceHeight};
    window::InterfaceView view;
    window::DrawList list;
    view.build(world, size, {-1.f, -1.f}, list);
    const window::PointerTarget* own = view.targetOf(button);
    if (!own)
        return std::nullopt;
    const window::PointerTarget* hit = view.hitAt(own->rect.centre);
    if (!hit || hit == own || isWithin(hit->control->gameObject(), button.gameObject()))
        return std::nullopt;
    return describe(*hit);
}

} // namespace app::scenario

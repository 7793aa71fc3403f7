// The touch controls' scenario commands: `touch button "NAME" down|up` and `touch axis "NAME"
// VALUE`. Each writes the named input of the touch-controls kit, as a finger on that control
// would (a look pad's axis is that frame's drag); a name no visible control publishes is
// refused, as nothing there could be touched.

#include "app/GameApp.h"
#include "app/scenario/Commands.h"
#include "kits/touch/TouchInput.h"

#include <optional>
#include <string>

namespace app::scenario {

namespace {

std::string publishedList(const kits::touch::TouchInput& in) {
    std::string out;
    for (const std::string& name : in.published())
        out += (out.empty() ? "" : ", ") + quoteText(name);
    return out.empty() ? "none" : out;
}

// Null when the name is on screen, else why the touch cannot happen.
std::optional<std::string> unavailable(const kits::touch::TouchInput& in, const std::string& name) {
    if (in.isPublished(name))
        return std::nullopt;
    return "no touch control " + quoteText(name) + " on screen (showing: " + publishedList(in) +
           ")";
}

} // namespace

Outcome touchButton(Session& s, const TouchButton& c) {
    kits::touch::TouchInput& in = kits::touch::TouchInput::of(s.app().engine());
    if (auto why = unavailable(in, c.name))
        return Outcome::failed(*why);
    in.setButton(c.name, c.down);
    return Outcome::done();
}

Outcome touchAxis(Session& s, const TouchAxis& c) {
    kits::touch::TouchInput& in = kits::touch::TouchInput::of(s.app().engine());
    if (auto why = unavailable(in, c.name))
        return Outcome::failed(*why);
    // A look pad's axis is a drag: it moves by the value in the next frame only.
    if (in.isMovementAxis(c.name))
        in.nudgeAxis(c.name, static_cast<float>(c.value));
    else
        in.setAxis(c.name, static_cast<float>(c.value));
    return Outcome::done();
}

void registerTouchCommands(CommandTable& t) {
    t.setRun("touch button", runAs<TouchButton>(touchButton));
    t.setRun("touch axis", runAs<TouchAxis>(touchAxis));
}

} // namespace app::scenario

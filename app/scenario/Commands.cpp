#include "app/scenario/Commands.h"

#include "app/GameApp.h"
#include "app/scenario/ScreenText.h"

namespace app::scenario {

namespace {

template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

struct Waiting {
    std::string command;
    std::string subsystem;
};

// What each command that has no handler in this build is waiting for.
Waiting waitingFor(const Action& action) {
    return std::visit(
        Overloaded{
            [](const Press&) {
                return Waiting{"press", "the interface widgets"};
            },
            [](const TouchButton&) {
                return Waiting{"touch button", "the touch controls"};
            },
            [](const TouchAxis&) {
                return Waiting{"touch axis", "the touch controls"};
            },
            [](const PointerDown&) {
                return Waiting{"pointer down", "input"};
            },
            [](const PointerUp&) {
                return Waiting{"pointer up", "input"};
            },
            [](const PointerMove&) {
                return Waiting{"pointer move", "input"};
            },
            [](const KeyBack&) {
                return Waiting{"key back", "input"};
            },
            [](const Trigger&) {
                return Waiting{"trigger", "the physics triggers"};
            },
            [](const Kill&) {
                return Waiting{"kill", "the shooter kit"};
            },
            [](const Damage&) {
                return Waiting{"damage", "the shooter kit"};
            },
            [](const AdRewarded&) {
                return Waiting{"ad rewarded", "the ad SDK"};
            },
            [](const ExpectEvent& e) {
                return Waiting{e.negated ? "expect no event" : "expect event", "analytics"};
            },
            [](const ExpectEvents&) {
                return Waiting{"expect events", "analytics"};
            },
            [](const ExpectAd& e) {
                return Waiting{e.negated ? "expect no ad" : "expect ad", "the ad SDK"};
            },
            [](const ExpectAds&) {
                return Waiting{"expect ads", "the ad SDK"};
            },
            [](const ExpectSound&) {
                return Waiting{"expect sound", "audio"};
            },
            [](const ExpectUrl&) {
                return Waiting{"expect url", "the device bridge"};
            },
            [](const ExpectToast&) {
                return Waiting{"expect toast", "the device bridge"};
            },
            [](const ExpectExitDialog&) {
                return Waiting{"expect exit-dialog", "the device bridge"};
            },
            [](const ExpectQuit&) {
                return Waiting{"expect quit", "the device bridge"};
            },
            [](const Help&) {
                return Waiting{"help", "the console prompt"};
            },
            [](const auto&) {
                return Waiting{"this command", "a handler"};
            },
        },
        action);
}

} // namespace

Session::Session(GameApp& app, const CommandTable& commands, std::ostream& out)
    : app_(app), commands_(commands), out_(out), queries_(app) {}

Outcome Session::run(const Command& command) {
    return commands_.run(*this, command.action);
}

CommandTable::CommandTable()
    : entries_(std::variant_size_v<Action>),
      screen_([](Session& s) { return screenText(s.app()); }) {}

Outcome CommandTable::run(Session& session, const Action& action) const {
    const Entry& e = entries_[action.index()];
    if (!e.run)
        return Outcome::failed(unavailableMessage(action));
    return e.run(session, action);
}

std::vector<std::string> CommandTable::check(const Action& action) const {
    const Entry& e = entries_[action.index()];
    return e.check ? e.check(action) : std::vector<std::string>{};
}

void CommandTable::clearRecords(Session& session) const {
    for (const auto& hook : clearHooks_)
        hook(session);
}

std::string CommandTable::unavailableMessage(const Action& action) {
    const Waiting w = waitingFor(action);
    return "\"" + w.command + "\" is not available yet: it needs " + w.subsystem;
}

// The touch controls' commands (TouchCommands.cpp).
void registerTouchCommands(CommandTable& table);

CommandTable standardCommands() {
    CommandTable table;
    registerCoreCommands(table);
    registerServiceCommands(table);
    registerShooterCommands(table);
    registerTouchCommands(table);
    return table;
}

} // namespace app::scenario

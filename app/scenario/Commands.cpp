/*
 * Keeps the command descriptors in the order they were added, with a map from name to index, and
 * runs a parsed command by looking its name up. Registration fills the table; after that
 * Session::run passes itself and the command to the table, which calls the descriptor's run with
 * the command's action. A command with no descriptor or no run gives a failed outcome that names
 * what it waits for. The order of registrations matters: a later descriptor replaces an earlier
 * one of the same name.
 */
#include "app/scenario/Commands.h"

#include "app/GameApp.h"
#include "app/scenario/ScreenText.h"

namespace app::scenario {

std::string_view sectionTitle(Section section) {
    switch (section) {
    case Section::SetUp:
        return "Set-up";
    case Section::Running:
        return "Running (time passes only here)";
    case Section::Acting:
        return "Acting";
    case Section::Checking:
        return "Checking";
    case Section::Console:
        return "At the console";
    }
    return "";
}

Session::Session(GameApp& app, const CommandTable& commands, std::ostream& out)
    : app_(app), commands_(commands), out_(out), queries_(app) {}

Outcome Session::run(const Command& command) {
    return commands_.run(*this, command);
}

CommandTable::CommandTable() : screen_([](Session& s) { return screenText(s.app()); }) {}

void CommandTable::add(CommandEntry entry) {
    // The index stored is the one the entry gets if it is appended. For a known name emplace
    // changes nothing and `at` leads to the old index, so a replacement keeps its place in `help`.
    const auto [at, fresh] = byName_.emplace(entry.name, entries_.size());
    if (!fresh) {
        entries_[at->second] = std::move(entry); // a later layer replaces the descriptor
        return;
    }
    entries_.push_back(std::move(entry));
}

void CommandTable::setRun(const std::string& name, RunFn run) {
    // A name without a descriptor is passed over, so the layer that adds the descriptor has to
    // register before the one that gives its run.
    const auto at = byName_.find(name);
    if (at != byName_.end())
        entries_[at->second].run = std::move(run);
}

const CommandEntry* CommandTable::find(std::string_view name) const {
    const auto at = byName_.find(name);
    // The pointer leads into entries_, so it must not be kept across an add(), which may move the
    // vector's storage.
    return at == byName_.end() ? nullptr : &entries_[at->second];
}

bool CommandTable::has(const Command& command) const {
    const CommandEntry* entry = find(command.name);
    return entry && entry->run;
}

Outcome CommandTable::run(Session& session, const Command& command) const {
    const CommandEntry* entry = find(command.name);
    if (!entry || !entry->run)
        return Outcome::failed(unavailableMessage(command));
    return entry->run(session, command.action);
}

std::string CommandTable::unavailableMessage(const Command& command) const {
    const CommandEntry* entry = find(command.name);
    const std::string needs = entry && !entry->needs.empty() ? entry->needs : "a handler";
    return "\"" + command.name + "\" is not available yet: it needs " + needs;
}

void CommandTable::clearRecords(Session& session) const {
    for (const auto& hook : clearHooks_)
        hook(session);
}

CommandTable standardCommands() {
    CommandTable table;
    registerCoreCommands(table);
    registerServiceCommands(table);
    registerShooterCommands(table);
    registerGameCommands(table);
    registerConsoleCommands(table);
    // The touch controls give the runs of `touch button` and `touch axis`.
    registerTouchCommands(table);
    registerAutoplayCommands(table);
    return table;
}

const CommandTable& languageCommands() {
    static const CommandTable table = standardCommands();
    return table;
}

} // namespace app::scenario

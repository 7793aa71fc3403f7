// The console prompt's own commands: they look around and change the prompt, and a script
// may not use them. `help` is generated from the table of commands.

#include "app/GameApp.h"
#include "app/scenario/ArgReader.h"
#include "app/scenario/Commands.h"

#include <ostream>

namespace app::scenario {

namespace {

// "  expect sound NAME [N]: a clip or source played ..."
std::string helpLine(const CommandSpec& spec) {
    return "  " + spec.syntax + ": " + spec.summary + "\n";
}

bool startsWithWords(const std::string& name, const std::string& topic) {
    return name == topic ||
           (name.size() > topic.size() && name.compare(0, topic.size(), topic) == 0 &&
            name[topic.size()] == ' ');
}

} // namespace

std::string helpText(const CommandTable& table, const std::string& topic) {
    std::string out;
    if (topic.empty()) {
        out += "Commands (help NAME for one of them, with an example):\n";
        for (const Section section : {Section::SetUp, Section::Running, Section::Acting,
                                      Section::Checking, Section::Console}) {
            out += std::string(sectionTitle(section)) + ":\n";
            for (const CommandSpec& spec : table.specs())
                if (spec.section == section)
                    out += helpLine(spec);
        }
        return out;
    }
    for (const CommandSpec& spec : table.specs()) {
        if (!startsWithWords(spec.name, topic))
            continue;
        out += helpLine(spec);
        if (!spec.details.empty())
            out += spec.details + "\n";
        out += "    e.g. " + spec.example + "\n";
    }
    if (out.empty())
        return "no help for " + quoteText(topic) + "; type help for the list of commands\n";
    return out;
}

void echoLog(Session& session, bool diagnostics) {
    session.app().log().setEcho(&session.out(),
                                diagnostics ? engine::LogLevel::Info : engine::LogLevel::Warning);
}

struct LogSwitch {
    bool on = false;
};

void registerConsoleCommands(CommandTable& t) {
    t.add({"log",
           Section::Console,
           "log on|off",
           "shows or hides the diagnostic log lines among the screens (hidden at start)",
           "log on",
           [](ArgReader& r) -> std::optional<Action> {
               const std::optional<std::size_t> state = r.choose({"on", "off"});
               return state ? r.done(LogSwitch{*state == 0}) : std::nullopt;
           },
           {},
           runAs<LogSwitch>([](Session& s, const LogSwitch& c) {
               echoLog(s, c.on);
               s.out() << (c.on ? "log lines shown\n"
                                : "log lines hidden (expect log still sees them)\n");
               return Outcome::done();
           }),
           {},
           true});
    t.add({"help",
           Section::Console,
           "help [COMMAND]",
           "the commands, or one command in full with an example",
           "help expect",
           [](ArgReader& r) -> std::optional<Action> {
               if (r.atEnd())
                   return Help{};
               return r.done(Help{r.rest()});
           },
           {},
           runAs<Help>([](Session& s, const Help& c) {
               s.out() << helpText(s.commands(), c.topic);
               return Outcome::done();
           }),
           {},
           true});
    t.add({"quit",
           Section::Console,
           "quit",
           "ends the run (the store is committed) and leaves",
           "quit",
           [](ArgReader& r) { return r.done(Quit{}); },
           {},
           runAs<Quit>([](Session& s, const Quit&) {
               s.quitRequested = true;
               return Outcome::done();
           }),
           {},
           true});
}

} // namespace app::scenario

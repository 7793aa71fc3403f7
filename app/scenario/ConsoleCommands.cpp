// The console prompt's own commands: they look around and change the prompt, and a script
// may not use them. `help` is generated from the table of commands.

#include "app/GameApp.h"
#include "app/scenario/ArgReader.h"
#include "app/scenario/Commands.h"
#include "app/scenario/Excerpt.h"
#include "app/scenario/Suggest.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <cctype>
#include <vector>

#include <ostream>

namespace app::scenario {

namespace {

// "  expect sound NAME [N]: a clip or source played ..."
std::string helpLine(const CommandEntry& entry) {
    return "  " + entry.syntax + ": " + entry.summary + "\n";
}

bool startsWithWords(const std::string& name, const std::string& topic) {
    // The topic has to end at a word boundary of the name: "expect" selects "expect" and "expect
    // scene", while "expect sc" selects neither, because the character after it in "expect scene"
    // is not a space. The size test comes first, so name[topic.size()] stays inside the name.
    return name == topic ||
           (name.size() > topic.size() && name.compare(0, topic.size(), topic) == 0 &&
            name[topic.size()] == ' ');
}

} // namespace

namespace {

// Gives the shape "Op(A, B) -> R" with type names only. An operation with no result type, or with
// a void one, ends at the closing bracket.
std::string signature(const engine::meta::OpInfo& op) {
    std::string out = op.name + "(";
    for (std::size_t i = 0; i < op.params.size(); ++i)
        out += (i ? ", " : "") + op.params[i]->name();
    out += ")";
    if (op.result && op.result->kind() != engine::meta::Kind::Void)
        out += " -> " + op.result->name();
    return out;
}

std::string withHelp(std::string line, const std::string& help) {
    return "    " + line + (help.empty() ? "" : "  " + help) + "\n";
}

// "CarController (component, based on VehicleController)", then its members a line each,
// bases first; `member` keeps the one of that name.
std::string typeHelp(const engine::meta::TypeInfo& type, std::string_view member) {
    using engine::meta::FieldInfo;
    using engine::meta::OpInfo;
    std::string fields, ops;
    // An empty `member` lets every field through; otherwise the name has to match exactly,
    // including case. A field without a type shows "?" in its place.
    for (const FieldInfo* f : type.allFields())
        if (member.empty() || f->name == member)
            fields += withHelp(f->name + " (" + (f->type ? f->type->name() : "?") +
                                   (f->readOnly ? ", read only" : "") +
                                   (f->isStatic ? ", static" : "") + ")",
                               f->help);
    // The walk goes from the type up to its root base and inserts at the front, so the order is
    // turned round: for C based on B based on A the chain is A, B, C. ownOps() is then read per
    // type, which puts inherited operations before the type's own.
    std::vector<const engine::meta::TypeInfo*> chain;
    for (const engine::meta::TypeInfo* t = &type; t; t = t->base())
        chain.insert(chain.begin(), t);
    for (const engine::meta::TypeInfo* t : chain)
        for (const OpInfo& op : t->ownOps())
            if (member.empty() || op.name == member)
                ops += withHelp(signature(op), op.help);
    // Applies only when a member was asked for. A type that has neither fields nor operations
    // still gets its heading line when it is asked for by name alone.
    if (!member.empty() && fields.empty() && ops.empty())
        return type.name() + " has no member " + quoteText(std::string(member)) + "\n";
    std::string out = type.name() + " (" + std::string(engine::meta::kindName(type.kind())) +
                      (type.base() ? ", based on " + type.base()->name() : "") + ")\n";
    if (!fields.empty())
        out += "  fields:\n" + fields;
    if (!ops.empty())
        out += "  operations:\n" + ops;
    return out;
}

} // namespace

std::string helpText(const CommandTable& table, const std::string& topic,
                     const engine::meta::Registry* registry) {
    std::string out;
    // The sections come in the order of the list below, and the entries inside a section in the
    // order they were registered. A new Section value has to be added to that list as well, or its
    // commands are left out of the plain `help`.
    if (topic.empty()) {
        out += "Commands (help NAME for one of them, with an example):\n";
        for (const Section section : {Section::SetUp, Section::Running, Section::Acting,
                                      Section::Checking, Section::Console}) {
            out += std::string(sectionTitle(section)) + ":\n";
            for (const CommandEntry& entry : table.entries())
                if (entry.section == section)
                    out += helpLine(entry);
        }
        return out;
    }
    // A topic can select several commands, so the loop does not stop at the first match: "pref"
    // gives "pref int", "pref float", "pref string" and "pref delete", each with its details and
    // example.
    for (const CommandEntry& entry : table.entries()) {
        if (!startsWithWords(entry.name, topic))
            continue;
        out += helpLine(entry);
        if (!entry.details.empty())
            out += entry.details + "\n";
        out += "    e.g. " + entry.example + "\n";
    }
    // Commands take precedence: the registry is asked only when no command name matched, so a type
    // that shares its name with a command is not reached this way.
    if (out.empty() && registry) {
        // The split is at the first dot: "CarController.throttle" gives the type "CarController"
        // and the member "throttle". Without a dot, `dot` is npos, substr returns the whole topic
        // and the empty member asks for the full type.
        const std::size_t dot = topic.find('.');
        const std::string typeName = topic.substr(0, dot);
        if (const engine::meta::TypeInfo* type = registry->find(typeName))
            return typeHelp(*type, dot == std::string::npos
                                       ? std::string_view()
                                       : std::string_view(topic).substr(dot + 1));
    }
    // Reached when neither a command nor a type answered. The hint about types is added only when
    // a registry was given, since without one the type lookup above does not take place.
    if (out.empty())
        return "no help for " + quoteText(topic) + "; type help for the list of commands" +
               (registry ? ", or help TYPE for a registered type's fields and operations" : "") +
               "\n";
    return out;
}

void echoLog(Session& session, bool diagnostics) {
    session.app().log().setEcho(&session.out(),
                                diagnostics ? engine::LogLevel::Info : engine::LogLevel::Warning);
}

// ---- ls and find ---------------------------------------------------------------------------

std::string componentList(const engine::GameObject& o) {
    std::string out;
    // A component can come without type information; it is listed as "?" so that the count of
    // names still matches the object's components.
    for (const auto& c : o.components())
        out += (out.empty() ? "" : ", ") + (c->type() ? c->type()->name() : std::string("?"));
    return out.empty() ? "no components" : out;
}

// "/Hud/KillPanel  active  Image, Button  (1 child)"
std::string listing(const engine::GameObject& o) {
    // The hierarchy state is tested first, then the object's own flag. An object that is switched
    // on itself but sits under a switched-off parent is reported as such, so the reader knows to
    // look further up.
    std::string line = "  " + o.path() + "  " +
                       (o.activeInHierarchy() ? "active"
                        : o.activeSelf()      ? "inactive (under an inactive parent)"
                                              : "inactive") +
                       "  " + componentList(o);
    const std::size_t n = o.children().size();
    if (n > 0)
        line += "  (" + std::to_string(n) + (n == 1 ? " child)" : " children)");
    return line + "\n";
}

struct Ls {
    std::string path; // empty: the loaded scenes' roots
};

Outcome ls(Session& s, const Ls& c) {
    engine::World& world = s.app().engine().world();
    // Lists the roots of each loaded scene under a heading with its build index. With no scene
    // loaded the loop has nothing to do and the command still succeeds, because looking around is
    // not a check.
    if (c.path.empty()) {
        const std::vector<engine::Scene*> scenes = world.loadedScenes();
        if (scenes.empty())
            s.out() << "no scene loaded\n";
        for (const engine::Scene* scene : scenes) {
            s.out() << "scene " << scene->buildIndex() << " " << quoteText(scene->name()) << ":\n";
            for (const auto& root : scene->roots())
                s.out() << listing(*root);
        }
        return Outcome::done();
    }
    const engine::PathLookup found = engine::resolvePath(world, c.path);
    const engine::GameObject* o = found.object;
    // The test relies on the exact wording that resolvePath puts in `error`. If that text changes
    // there, this case falls through to the general message below; expectMissing compares against
    // the same words.
    if (!o && found.error == "names no object")
        return Outcome::failed("no object " + quotedExcerpt(c.path) +
                               " in the loaded scenes (ls alone lists the roots)");
    if (!o)
        return Outcome::failed(quotedExcerpt(c.path) + " " + found.error);
    // Shows the object itself and then its direct children, one space further in. Deeper levels
    // are not followed; a child's line gives the count of its own children instead.
    s.out() << listing(*o);
    if (o->children().empty())
        s.out() << "  (no children)\n";
    for (const auto& child : o->children())
        s.out() << " " << listing(*child);
    return Outcome::done();
}

struct Find {
    std::string word;
};

// Paths of every object whose name, or one of whose component types, contains the word
// (any case), in hierarchy order.
void findIn(const engine::GameObject& o, const std::string& word, std::vector<std::string>& out) {
    // One object can add several lines: one for its name and one for each component whose type
    // name matches, written as path:Type. `word` must already be in lower case, since only the
    // names are lowered here. An object's lines come before those of its children.
    const std::string state = o.activeInHierarchy() ? "" : "  (inactive)";
    if (lowered(o.name()).find(word) != std::string::npos)
        out.push_back(o.path() + state);
    for (const auto& c : o.components())
        if (c->type() && lowered(c->type()->name()).find(word) != std::string::npos)
            out.push_back(o.path() + ":" + c->type()->name() + state);
    for (const auto& child : o.children())
        findIn(*child, word, out);
}

Outcome find(Session& s, const Find& c) {
    std::vector<std::string> found;
    // Lowered once here for the whole search; the spelling that was typed stays in c.word for the
    // message when nothing is found.
    const std::string word = lowered(c.word);
    for (const engine::Scene* scene : s.app().engine().world().loadedScenes())
        for (const auto& root : scene->roots())
            findIn(*root, word, found);
    // Limits what is printed, not what is searched, so the remainder can be counted exactly: 130
    // matches print 100 lines and then "... and 30 more".
    constexpr std::size_t shown = 100;
    for (std::size_t i = 0; i < found.size() && i < shown; ++i)
        s.out() << "  " << found[i] << "\n";
    if (found.size() > shown)
        s.out() << "  ... and " << found.size() - shown << " more: try a longer word\n";
    if (found.empty())
        s.out() << "nothing named like " << quotedExcerpt(c.word) << " in the loaded scenes\n";
    return Outcome::done();
}

struct LogSwitch {
    bool on = false;
};

// The braces follow CommandEntry's member order: name, section, syntax, summary, example, parse,
// bind, run, needs, consoleOnly. The first {} in an entry is therefore an empty bind, the second
// an empty `needs`, and the final true keeps the command out of scripts.
void registerConsoleCommands(CommandTable& t) {
    t.add({"ls",
           Section::Console,
           "ls [PATH]",
           "the children of an object (alone: the loaded scenes' roots), active or not, with "
           "their components",
           "ls /Hud",
           [](ArgReader& r) -> std::optional<Action> {
               // The default Ls has an empty path, which ls() takes as a request for the scenes'
               // roots.
               if (r.atEnd())
                   return Ls{};
               std::optional<std::string> path = r.text("an object path like /Hud");
               if (!path)
                   return std::nullopt;
               // empty() has to be tested first, because front() on an empty string is undefined.
               // A word without a slash is most likely a name, so the message points to `find`.
               if (path->empty() || path->front() != '/')
                   return r.fail(r.name() + " expects an object path starting with /, got " +
                                 quotedExcerpt(*path) + " (find WORD looks for names)");
               return r.done(Ls{std::move(*path)});
           },
           {},
           runAs<Ls>(ls),
           {},
           true});
    t.add({"find",
           Section::Console,
           "find WORD",
           "every object path whose name or component type contains WORD (any case)",
           "find Player",
           [](ArgReader& r) -> std::optional<Action> {
               if (r.atEnd())
                   return r.expected("a word to look for");
               return r.done(Find{r.rest()});
           },
           {},
           runAs<Find>(find),
           {},
           true});
    t.add({"log",
           Section::Console,
           "log on|off",
           "shows or hides the diagnostic log lines among the screens (hidden at start)",
           "log on",
           [](ArgReader& r) -> std::optional<Action> {
               // choose gives the position in the list, so 0 is "on"; swapping the two words would
               // turn the switch round.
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
               // An empty topic selects the full list in helpText. Otherwise the topic comes from
               // rest() and not from one word, since command names such as "expect scene" have
               // several.
               if (r.atEnd())
                   return Help{};
               return r.done(Help{r.rest()});
           },
           {},
           runAs<Help>([](Session& s, const Help& c) {
               // Passing the registry is what lets `help` answer for types and members as well as
               // for commands.
               s.out() << helpText(s.commands(), c.topic, &s.app().registry());
               return Outcome::done();
           }),
           {},
           true});
    t.add({"quit",
           Section::Console,
           "quit",
           "ends the run (the store is committed) and leaves",
           "quit",
           parseNoArguments<Quit>,
           {},
           runAs<Quit>([](Session& s, const Quit&) {
               // Only raises the flag. Nothing is shut down here; whoever reads the prompt has to
               // look at quitRequested after the command returns.
               s.quitRequested = true;
               return Outcome::done();
           }),
           {},
           true});
}

} // namespace app::scenario

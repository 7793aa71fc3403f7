#include "app/Console.h"

#include "app/scenario/Binder.h"
#include "app/scenario/ScriptParser.h"

#include <array>
#include <istream>
#include <ostream>
#include <string_view>

namespace app {

namespace {

struct Topic {
    std::string_view name;
    std::string_view summary;
    std::string_view details; // further lines for `help NAME`
};

constexpr std::array<Topic, 27> topics{{
    {"seed", "seed N: seeds every random draw of the run", ""},
    {"clock",
     "clock 2026-12-23T09:00:00+02:00 | clock +25h | clock -30m: sets or moves the wall clock",
     "  Moving the clock leaves game and real time alone; the wall clock and the store outlast "
     "restart."},
    {"pref", "pref int|float|string KEY VALUE | pref delete KEY: writes or removes a stored value",
     "  pref int Coins 500\n  pref string DAILY_BONUS_LAST_TIME_ \"...\"\n"
     "  In a check, `pref KEY` reads a stored value, or absent: expect pref Coins == absent"},
    {"platform", "platform android|desktop: what the running platform counts as", ""},
    {"fps", "fps N: frame rate of the headless host (default 60)", ""},
    {"boot", "boot: loads scene 0, as the engine does at launch", ""},
    {"restart", "restart: ends this run as a quit would and starts a new one on the same store",
     "  Every object, scene and process-wide value starts afresh; then boot or load."},
    {"load", "load N: loads scene N as a scene load would", ""},
    {"load-file", "load-file PATH: loads a scene file as the only scene (test fixtures)", ""},
    {"frames", "frames N: runs N frames", ""},
    {"wait", "wait 2.5s | wait 300ms: runs frames until that much real time has passed", ""},
    {"wait-until", "wait-until QUERY OP VALUE within 10s: runs frames until the check holds",
     "  Fails at the limit with the last value found."},
    {"press", "press NAME-OR-PATH: clicks an active, interactable button", ""},
    {"call", "call TARGET.Op(args): runs a registered operation",
     "  call GameData.UnlockLevel(0, 3)"},
    {"set", "set TARGET.member VALUE: writes a field or property",
     "  set GameManager.CurrentLevel 4\n  set LevelManager.Levels.0.LevelTime 20"},
    {"touch", "touch button \"NAME\" down|up | touch axis \"NAME\" X: a touch control", ""},
    {"pointer", "pointer down | pointer up | pointer move DX DY: the primary pointer", ""},
    {"key", "key back: the device back key goes down this frame", ""},
    {"move", "move TARGET X Y Z | move TARGET near TARGET2: places an object", ""},
    {"trigger", "trigger enter|stay|exit COLLIDER TRIGGER: delivers one trigger callback", ""},
    {"kill", "kill TARGET | damage TARGET N: shooter-kit damage", ""},
    {"ad", "ad rewarded ready|none|complete: the ad SDK stand-in's rewarded video", ""},
    {"expect",
     "expect QUERY OP VALUE | expect scene N | expect active|inactive TARGET | ...: a check",
     "  OP is ==, !=, <, <=, >, >=, ~= (within 1e-4, also per vector component) or contains "
     "(text).\n"
     "  expect scene N                 the active scene's build index\n"
     "  expect active TARGET           active in the hierarchy (expect inactive TARGET)\n"
     "  expect text TARGET \"TEXT\"      a text's content, exactly\n"
     "  expect log \"TEXT\"              a log line containing TEXT since the last clear\n"
     "  expect event \"NAME\"            analytics events (also: no event, events \"A\" \"B\")\n"
     "  expect ad KIND [N]             ad requests (also: no ad, ads interstitial 6 6 0)\n"
     "  expect sound NAME | url \"TEXT\" | toast \"TEXT\" | exit-dialog | quit\n"
     "  Queries: Type.member.0.member, Type.Op(args), /Root/Child, /Root/Leaf:Type, pref KEY."},
    {"clear", "clear: forgets recorded events, ads, sounds, log lines and device calls", ""},
    {"print", "print QUERY: prints QUERY = VALUE", "  print GameManager shows every member."},
    {"screen", "screen: shows the visible interface as text", ""},
    {"quit", "quit: ends the run (the store is committed) and leaves", ""},
}};

} // namespace

std::string helpText(const std::string& topic) {
    std::string out;
    if (topic.empty()) {
        out += "Commands (help NAME for one of them):\n";
        for (const Topic& t : topics)
            out += "  " + std::string(t.summary) + "\n";
        return out;
    }
    const std::string_view name =
        topic == "damage" ? std::string_view("kill") : std::string_view(topic);
    for (const Topic& t : topics) {
        if (t.name != name)
            continue;
        out += std::string(t.summary) + "\n";
        if (!t.details.empty())
            out += std::string(t.details) + "\n";
        return out;
    }
    return "no help for \"" + topic + "\"; type help for the list of commands\n";
}

Console::Console(GameApp& app, const scenario::CommandTable& commands, std::istream& in,
                 std::ostream& out)
    : app_(app), commands_(commands), in_(in), out_(out), session_(app, commands, out) {}

void Console::boot() {
    if (std::optional<std::string> error = app_.loadScene(0))
        out_ << "cannot boot: " << *error << "\n";
    out_ << commands_.screen(session_);
}

void Console::help(const std::string& topic) {
    out_ << helpText(topic);
}

bool Console::handle(const std::string& raw) {
    ++lineNo_;
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    const std::string word = start == std::string::npos ? std::string() : line.substr(start);
    if (word == "quit" || word == "exit")
        return false;

    scenario::ParseResult parsed = scenario::parseLine(line, "input", lineNo_);
    for (const std::string& e : parsed.errors)
        out_ << e << "\n";
    if (parsed.commands.empty())
        return true;
    const scenario::Command& command = parsed.commands.front();
    if (const auto* h = std::get_if<scenario::Help>(&command.action)) {
        help(h->topic);
        return true;
    }
    const scenario::Binder binder(GameApp::registry(), commands_);
    const std::vector<std::string> errors = binder.bind(command);
    for (const std::string& e : errors)
        out_ << e << "\n";
    if (!errors.empty())
        return true;

    const scenario::Outcome outcome = session_.run(command);
    if (!outcome.ok)
        out_ << "FAIL " << command.text << "\n  " << outcome.detail << "\n";
    else if (command.text.rfind("expect", 0) == 0 || command.text.rfind("wait-until", 0) == 0)
        out_ << "ok\n";
    if (!std::holds_alternative<scenario::Screen>(command.action))
        out_ << commands_.screen(session_);
    return true;
}

int Console::run() {
    out_ << "Pursuit: type help for the commands, quit to leave.\n";
    boot();
    std::string line;
    while (true) {
        out_ << "> " << std::flush;
        if (!std::getline(in_, line)) {
            out_ << "\n";
            break;
        }
        if (!handle(line))
            break;
    }
    app_.quit();
    return 0;
}

} // namespace app

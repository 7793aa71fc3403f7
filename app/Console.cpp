#include "app/Console.h"

#include "app/scenario/Binder.h"
#include "app/scenario/ScriptParser.h"

#include <istream>
#include <ostream>
#include <string_view>

namespace app {

Console::Console(GameApp& app, const scenario::CommandTable& commands, std::istream& in,
                 std::ostream& out)
    : app_(app), commands_(commands), in_(in), out_(out), session_(app, commands, out) {}

void Console::boot() {
    if (std::optional<std::string> error = app_.loadScene(0))
        out_ << "cannot boot: " << *error << "\n";
    out_ << commands_.screen(session_);
}

bool Console::handle(const std::string& raw) {
    ++lineNo_;
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    const std::string word = start == std::string::npos ? std::string() : line.substr(start);
    if (word == "exit") // what a shell would take
        return false;

    scenario::ParseResult parsed = scenario::parseLine(line, "input", lineNo_, commands_);
    for (const std::string& e : parsed.errors)
        out_ << e << "\n";
    if (parsed.commands.empty())
        return true;
    const scenario::Command& command = parsed.commands.front();
    const scenario::Binder binder(GameApp::registry(), commands_);
    const std::vector<std::string> errors = binder.bind(command);
    for (const std::string& e : errors)
        out_ << e << "\n";
    if (!errors.empty())
        return true;

    const scenario::Outcome outcome = session_.run(command);
    if (session_.quitRequested)
        return false;
    if (!outcome.ok)
        out_ << "FAIL " << command.text << "\n  " << outcome.detail << "\n";
    else if (command.text.rfind("expect", 0) == 0 || command.text.rfind("wait-until", 0) == 0)
        out_ << "ok\n";
    const scenario::CommandSpec* spec = commands_.find(command.name);
    if (!command.action.is<scenario::Screen>() && spec && !spec->consoleOnly)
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

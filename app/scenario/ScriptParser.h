#pragma once

#include "app/scenario/ScriptAst.h"

#include <string>
#include <string_view>
#include <vector>

// Scenario text to commands, by syntax alone: names are bound against the type registry
// later, so an unknown type is not an error here, an unknown command or a malformed
// argument is.
namespace app::scenario {

class CommandTable;
const CommandTable& languageCommands();

struct ParseResult {
    std::vector<Command> commands;
    std::vector<std::string> errors; // "FILE:LINE: message", every bad line of the text
};

// A whole script. The console's own commands (`help`, `ls`, ...) are refused.
ParseResult parseScript(std::string_view text, std::string file,
                        const CommandTable& table = languageCommands());

// One line typed at the console prompt: at most one command or one error, none for a blank
// or comment line.
ParseResult parseLine(std::string_view line, std::string file, int lineNo,
                      const CommandTable& table = languageCommands());

} // namespace app::scenario

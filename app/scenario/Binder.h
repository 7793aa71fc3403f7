#pragma once
// Binds parsed scenario commands against the type registry and the command table before
// anything runs: unknown types, members and operations (followed from a type root as far as
// the static types go; a path root's or a component reference's dynamic type is only known
// at run time), wrong argument counts and kinds, bare words that name no enum value or type,
// and commands whose subsystem has no handler yet. Errors read "FILE:LINE: message".

#include "app/scenario/ScriptAst.h"

#include <string>
#include <vector>

namespace engine::meta {
class Registry;
}

namespace app::scenario {

class CommandTable;

class Binder {
  public:
    Binder(const engine::meta::Registry& registry, const CommandTable& commands);

    std::vector<std::string> bind(const Command& command) const;
    std::vector<std::string> bind(const std::vector<Command>& commands) const;

  private:
    const engine::meta::Registry& registry_;
    const CommandTable& commands_;
};

} // namespace app::scenario

#pragma once
// Binds parsed scenario commands against the type registry and the command table before
// anything runs: unknown types, members and operations (followed from a type root as far as
// the static types go; a path root's or a component reference's dynamic type is only known
// at run time), wrong argument counts and kinds, bare words that name no enum value or type,
// and commands whose subsystem has no handler yet. Errors read "FILE:LINE: message".

#include "app/scenario/ScriptAst.h"
#include "engine/EngineFwd.h"

#include <string>
#include <vector>

namespace app::scenario {

class CommandTable;

// What a command's bind sees: checks of its queries and values against the registry; each
// message becomes a "FILE:LINE: message" error before anything runs.
class BindContext {
  public:
    virtual ~BindContext() = default;
    virtual void query(const Query& q) = 0;
    // QUERY OP VALUE: the value is checked against what the query reaches.
    virtual void comparison(const Query& q, const Operand& value) = 0;
    // `set PLACE VALUE`: the value must fit the place.
    virtual void assignment(const Query& place, const Operand& value) = 0;
    // Something with an object, for `command` ("move", "kill").
    virtual void target(const Query& q, const char* command) = 0;
    virtual void error(std::string message) = 0;
};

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

#pragma once

#include "app/scenario/ScriptAst.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The values written inside one word of a scenario line: numbers, durations, clock shifts,
// queries and operands. Each reader takes the whole word and refuses anything left over.
namespace app::scenario {

// Decimal: optional sign, digits, optional `.digits`. No exponent (`1e5`), no bare point
// (`.5`, `5.`): a script says what it means digit by digit.
std::optional<double> parseNumber(std::string_view text);
// Digits only.
std::optional<std::uint64_t> parseWhole(std::string_view text);
// Digits with an optional sign.
std::optional<std::int64_t> parseInteger(std::string_view text);
// `2.5s`, `300ms` (an unsigned number and a unit), in seconds.
std::optional<double> parseDuration(std::string_view text);
// `+25h`, `-30m`, `+10s`, `+2d` (the sign is required), in seconds.
std::optional<double> parseClockShift(std::string_view text);

bool isIdentifier(std::string_view text);

// How deep calls may nest in one query: `A.F(B.G(C.H(...)))`.
inline constexpr int maxCallNesting = 64;
// How many arguments one call may take: far more than any operation has, and a bound on what
// reading one costs.
inline constexpr std::size_t maxCallArguments = 256;

// A query (the left side of a check, a target): `Type.a.0`, `Type.Op(1, "x")`, `/A/B:Type.m`,
// `"/A B/C".activeSelf`. A bare word is a Name query. An unquoted object name runs to the next
// '/' or ':' and so may hold dots and `(Clone)`; members of the object itself therefore follow
// a quoted path (`"/Level/Player".position`) or a component (`/Level/Player:Transform.x`).
// On failure, error says why.
std::optional<Query> readQuery(std::string_view word, std::string& error);
// A value: a literal (`null`, `true`, `3`, `"text"`, `(1, 2)`, a bare word) or a query.
std::optional<Operand> readOperand(std::string_view word, std::string& error);

} // namespace app::scenario

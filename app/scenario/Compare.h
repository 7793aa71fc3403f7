#pragma once
// The comparisons of `expect` and `wait-until`: equality by the registry's rules (numbers by
// value, references by target, an enum with its name or number), order for numbers, `~=` for
// numbers and vectors per component within 1e-4, `contains` for texts (and list items).

#include "app/scenario/QueryEval.h"
#include "app/scenario/ScriptAst.h"

#include <string>

namespace app::scenario {

inline constexpr double nearTolerance = 1e-4;

struct Verdict {
    bool holds = false;
    std::string problem; // set when the two values cannot be compared this way
};

Verdict compare(const Found& left, Comparison op, const Found& right);

// What a mismatch names when the two sides differ in kind: number, text, bool, null, ...
std::string typeWord(const Found& found);

} // namespace app::scenario

#pragma once
// Near-miss suggestions for misspelt names in scripts: `fram` -> "frames", `Coinz` -> "Coins".

#include "engine/EngineFwd.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app::scenario {

// The text in lower case (ASCII letters), for matching names in any case.
std::string lowered(std::string_view text);

// Levenshtein distance: insertions, deletions and substitutions of one character.
std::size_t editDistance(std::string_view a, std::string_view b);

// ", did you mean "A", "B" or "C"?" for the closest names: less than `limit` edits away, or
// (for a word of 3 letters or more) holding it in any case; else "".
std::string didYouMean(std::string_view wrong, const std::vector<std::string_view>& names,
                       std::size_t limit);

// The suggestion with the help line of the member of `type` it names, when that member has
// one: `, did you mean "throttle" (the pedal, -1 to 1)?`.
std::string withMemberHelp(const std::string& suggested, const engine::meta::TypeInfo* type);

} // namespace app::scenario

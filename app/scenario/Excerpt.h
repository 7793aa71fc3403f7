#pragma once
// Outside input quoted in an error message: at most about 80 characters of it, with control
// bytes and bytes that are not UTF-8 written as \xNN, so a huge or binary word gives a short,
// printable message.

#include <cstddef>
#include <string>
#include <string_view>

namespace app::scenario {

inline constexpr std::size_t excerptLength = 80;

// The text as shown: escaped, cut after `limit` characters with "..." and its full size.
std::string excerpt(std::string_view text, std::size_t limit = excerptLength);
// The same in double quotes, with `"` and `\` escaped as in a script.
std::string quotedExcerpt(std::string_view text, std::size_t limit = excerptLength);

// A query's text so far with one more piece (".member", ".0"), kept short: past about 120
// characters it ends in "..." and grows no more, so following a query of any length stays
// linear and its messages stay short.
std::string extendedText(const std::string& soFar, std::string_view piece);
// The same with an index: ".3".
std::string extendedText(const std::string& soFar, std::size_t index);

} // namespace app::scenario

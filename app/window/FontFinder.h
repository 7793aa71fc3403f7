#pragma once
// The window's font, found at run time: PURSUIT_FONT when set, else a sans-serif face of a
// Debian font package (fonts-dejavu-core first), else any TrueType font under
// /usr/share/fonts.

#include <optional>
#include <string>

namespace app::window {

std::optional<std::string> findFont();

// What to tell a player when no font is found.
std::string noFontMessage();

} // namespace app::window

#pragma once
// Text as the interface's strings hold it (UTF-8) into code points for the glyph atlases of
// the window and the page; a malformed sequence becomes U+FFFD, one per bad byte.

#include <string>

namespace app::window {

std::u32string decodeUtf8(const std::string& text);

} // namespace app::window

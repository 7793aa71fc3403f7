/*
 * Decodes in one pass: the lead byte gives the number of continuation bytes, whose low six bits
 * are then shifted in.
 */
#include "app/window/Utf8.h"

#include <cstdint>

namespace app::window {

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xe  ? 2
                    : (c >> 3) == 0x1e ? 3
                                       : -1;
        // A sequence cut off by the end of the text is refused here, before the loop below could
        // read past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload: five, four or three bits for one, two or three extra
        // bytes.
        std::uint32_t cp = extra == 0 ? c : c & (0x3fu >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            good = good && (n >> 6) == 0x2;
            cp = (cp << 6) | (n & 0x3fu);
        }
        out.push_back(good ? cp : 0xfffd);
        // After a bad sequence only the lead is skipped, so a valid character right behind it is
        // still read.
        i += good ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

} // namespace app::window

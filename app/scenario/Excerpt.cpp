/*
 * Turns outside text into short, printable text for messages and keeps a growing query text
 * bounded. Both excerpt functions pass through escaped, differing in whether quotes and
 * backslashes get a backslash, and escaped asks sequenceLength whether a high byte begins a whole
 * character. The extendedText pair works apart from them, on text built up step by step by its
 * caller.
 */
#include "app/scenario/Excerpt.h"

#include <cstdio>

namespace app::scenario {

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    std::size_t n = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = c == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (i + n > text.size())
        return 0;
    // Just the second byte has the narrowed range: E0 80 80 is refused because low is A0 there,
    // while E0 A0 80 passes and gives 3.
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return n;
}

std::string escaped(std::string_view text, std::size_t limit, bool quoting) {
    std::string out;
    // Counts characters of the input, not bytes written: a four-byte sequence and a control byte
    // shown as \x07 each add one.
    std::size_t shown = 0;
    std::size_t i = 0;
    while (i < text.size() && shown < limit) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (const std::size_t n = sequenceLength(text, i)) {
                out.append(text.substr(i, n));
                i += n;
                ++shown;
                continue;
            }
        }
        if (c < 0x20 || c >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
            out += hex;
        } else {
            if (quoting && (c == '"' || c == '\\'))
                out += '\\';
            out += static_cast<char>(c);
        }
        ++i;
        ++shown;
    }
    if (i < text.size())
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace

std::string excerpt(std::string_view text, std::size_t limit) {
    return escaped(text, limit, false);
}

std::string extendedText(const std::string& soFar, std::string_view piece) {
    constexpr std::size_t longest = 120;
    constexpr std::string_view cut = "...";
    if (soFar.size() >= longest && soFar.compare(soFar.size() - cut.size(), cut.size(), cut) == 0)
        return soFar;
    std::string out = soFar;
    // One byte past the bound is enough to trigger the cut below, so a huge piece is not copied
    // whole. The result is then 120 bytes plus the dots, which the test above recognises next
    // time.
    out.append(piece.substr(0, longest + 1));
    if (out.size() > longest) {
        out.resize(longest);
        out += cut;
    }
    return out;
}

std::string extendedText(const std::string& soFar, std::size_t index) {
    std::string piece = ".";
    piece += std::to_string(index);
    return extendedText(soFar, piece);
}

std::string quotedExcerpt(std::string_view text, std::size_t limit) {
    return '"' + escaped(text, limit, true) + '"';
}

} // namespace app::scenario

/*
 * Codes UTF-16 text as percent escapes and back, one unit at a time, so a surrogate pair becomes
 * two escapes. Escape also codes "%" itself, so Unescape gives back whatever text Escape was
 * given. Unescape has no failure result: a sequence it can not read stays in the output as plain
 * text.
 */
#include "engine/builtins/globals/escape_coding.h"

namespace lumox::corelib {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
constexpr std::u16string_view kEscapeKept = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@*_+-./";

// The value of `count` hex digits at text[at], -1 when any is missing or not a hex digit.
int HexValue(std::u16string_view text, std::size_t at, std::size_t count) {
    // Also covers a start past the end, as after a trailing "%".
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int digit = HexDigitValue(text[at + i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

void AppendPercentByte(std::u16string& out, unsigned byte) {
    out += u'%';
    out += kHexDigits[(byte >> 4) & 0xF];
    out += kHexDigits[byte & 0xF];
}

std::u16string Escape(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c < 0x80 && kEscapeKept.find(c) != std::u16string_view::npos) {
            out += c;
        } else if (c < 0x100) {
            AppendPercentByte(out, c);
        } else {
            // Highest four bits first: 0x20AC gives "%u20AC".
            out += u"%u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
        }
    }
    return out;
}

std::u16string Unescape(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'%') {
            if (i + 1 < text.size() && text[i + 1] == u'u') {
                // When this fails, the two-digit attempt below fails too, since "u" is no hex
                // digit, and the "%" is copied.
                const int unit = HexValue(text, i + 2, 4);
                if (unit >= 0) {
                    out += static_cast<char16_t>(unit);
                    // Five here and one from the loop step over the six units of "%uXXXX".
                    i += 5;
                    continue;
                }
            }
            const int byte = HexValue(text, i + 1, 2);
            if (byte >= 0) {
                out += static_cast<char16_t>(byte);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace lumox::corelib

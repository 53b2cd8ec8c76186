/*
 * Turns UTF-16 text into percent-escaped UTF-8 and back. EncodeUri joins surrogate pairs into code
 * points and passes each to AppendUtf8. DecodeUri reads escapes through EscapedByte, takes the
 * sequence length from LeadingOnes and checks the finished value against kSmallest. Both walk the
 * text once and share no state; an empty optional means invalid input, and the part already
 * converted is dropped.
 */
#include "engine/builtins/globals/uri_coding.h"

#include "engine/builtins/globals/escape_coding.h"

#include <cstdint>

namespace lumox::corelib {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// v must not exceed 0x10FFFF, as the longest form here is four bytes. 0x20AC takes the three-byte
// branch and gives "%E2%82%AC".
void AppendUtf8(std::u16string& out, std::uint32_t v) {
    if (v < 0x80) {
        AppendPercentByte(out, v);
    } else if (v < 0x800) {
        AppendPercentByte(out, 0xC0 | (v >> 6));
        AppendPercentByte(out, 0x80 | (v & 0x3F));
    } else if (v < 0x10000) {
        AppendPercentByte(out, 0xE0 | (v >> 12));
        AppendPercentByte(out, 0x80 | ((v >> 6) & 0x3F));
        AppendPercentByte(out, 0x80 | (v & 0x3F));
    } else {
        AppendPercentByte(out, 0xF0 | (v >> 18));
        AppendPercentByte(out, 0x80 | ((v >> 12) & 0x3F));
        AppendPercentByte(out, 0x80 | ((v >> 6) & 0x3F));
        AppendPercentByte(out, 0x80 | (v & 0x3F));
    }
}

// The byte of the escape "%XX" at text[at]; -1 when it is not one.
int EscapedByte(std::u16string_view text, std::size_t at) {
    if (at + 2 >= text.size() || text[at] != u'%') return -1;
    const int high = HexDigitValue(text[at + 1]);
    const int low = HexDigitValue(text[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Counts set bits from the top: 0xC3 gives 2, 0x80 gives 1, and 0xFF stops at 8.
int LeadingOnes(int byte) {
    int n = 0;
    while (n < 8 && (byte & (0x80 >> n)) != 0) ++n;
    return n;
}

// The smallest code point that needs n bytes: anything below is an over-long form.
constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

} // namespace

std::optional<std::u16string> EncodeUri(std::u16string_view text, std::u16string_view unescaped) {
    std::u16string out;
    out.reserve(text.size() + 64);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char16_t c = text[k];
        if (unescaped.find(c) != std::u16string_view::npos) {
            out += c;
            continue;
        }
        // A valid pair consumes both its units below, so a low half met here has no high half
        // before it.
        if (IsLowSurrogate(c)) return std::nullopt;
        std::uint32_t v = c;
        if (IsHighSurrogate(c)) {
            if (k + 1 >= text.size() || !IsLowSurrogate(text[k + 1])) return std::nullopt;
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; ++k steps over the low half.
            v = 0x10000 + ((c - 0xD800u) << 10) + (text[++k] - 0xDC00u);
        }
        AppendUtf8(out, v);
    }
    return out;
}

std::optional<std::u16string> DecodeUri(std::u16string_view text, std::u16string_view reserved) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != u'%') {
            out += text[k];
            continue;
        }
        // Remembers the '%' so that a reserved character is copied as written: "%2f" keeps its
        // lower-case digit.
        const std::size_t start = k;
        const int lead = EscapedByte(text, k);
        if (lead < 0) return std::nullopt;
        // k rests on the escape's last digit, so the next escape starts at k + 1.
        k += 2;
        if (lead < 0x80) {
            const char16_t c = static_cast<char16_t>(lead);
            if (reserved.find(c) != std::u16string_view::npos) out += text.substr(start, 3);
            else out += c;
            continue;
        }
        const int n = LeadingOnes(lead);
        // Rejects a leading continuation byte (1) and 0xFE or 0xFF (7, 8), and keeps n within
        // kSmallest.
        if (n < 2 || n > 6) return std::nullopt;
        // Keeps the payload bits of the lead: for "%C3%A4", 3 is kept, then (3 << 6) | 0x24 =
        // 0xE4.
        std::uint32_t v = static_cast<std::uint32_t>(lead) & (0x7Fu >> n);
        for (int j = 1; j < n; ++j) {
            const int byte = EscapedByte(text, k + 1);
            if (byte < 0 || (byte & 0xC0) != 0x80) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(byte & 0x3F);
            k += 3;
        }
        // Five- and six-byte forms always end here, since their smallest values already exceed
        // 0x10FFFF.
        if (v < kSmallest[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return std::nullopt;
        if (v < 0x10000) {
            out += static_cast<char16_t>(v);
        } else {
            v -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

} // namespace lumox::corelib

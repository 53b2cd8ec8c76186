/*
 * Walks the format text once, left to right, copying literals into before until the conversion is
 * found and into after from then on. ParseFormatSpec hands a '%' that does not start "%%" to
 * ReadConversion, which fills the spec and moves the shared index past the type character. A
 * failure discards the half-filled spec and gives nothing.
 */
#include "engine/builtins/number/format_spec.h"

namespace lumox::corelib {

namespace {

constexpr std::u16string_view kIntegerTypes = u"diuoxX";
constexpr std::u16string_view kDoubleTypes = u"eEfgG";

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Decimal digits at text[i]; false when the number is too large to be of any use.
bool ReadNumber(std::u16string_view text, std::size_t& i, int& number) {
    number = 0;
    while (i < text.size() && IsDigit(text[i])) {
        number = number * 10 + (text[i] - u'0');
        // Checked after each digit, so number is at most 255 before the next one and peaks at
        // 2559, far from overflow. Without digits the result is 0, which makes "%.d" mean
        // precision 0.
        if (number > kMaxFormatLength) return false;
        ++i;
    }
    return true;
}

// The conversion after the '%' at text[i]; i ends just past its type character.
bool ReadConversion(std::u16string_view text, std::size_t& i, FormatSpec& spec) {
    ++i;
    // Flags may repeat and come in any order. A leading 0 is taken here, so "%012d" is the 0 flag
    // and width 12.
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'-') spec.leftAlign = true;
        else if (c == u'+') spec.plusSign = true;
        else if (c == u' ') spec.spaceSign = true;
        else if (c == u'#') spec.alternate = true;
        else if (c == u'0') spec.zeroPad = true;
        else break;
    }
    if (!ReadNumber(text, i, spec.width)) return false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (!ReadNumber(text, i, spec.precision)) return false;
    }
    if (text.substr(i, 3) == u"I64") {
        spec.size64 = true;
        i += 3;
    }
    if (i >= text.size()) return false;
    const char16_t type = text[i++];
    const bool integer = kIntegerTypes.find(type) != std::u16string_view::npos;
    const bool real = kDoubleTypes.find(type) != std::u16string_view::npos;
    // I64 goes with integer types only, so "%I64f" is refused.
    if (!integer && !(real && !spec.size64)) return false;
    spec.type = static_cast<char>(type);
    return true;
}

} // namespace

bool FormatSpec::isIntegerType() const { return kIntegerTypes.find(static_cast<char16_t>(type)) != std::u16string_view::npos; }

std::optional<FormatSpec> ParseFormatSpec(std::u16string_view text) {
    FormatSpec spec;
    bool found = false;
    std::size_t i = 0;
    while (i < text.size()) {
        std::u16string& literal = found ? spec.after : spec.before;
        if (text[i] != u'%') {
            literal += text[i++];
        } else if (i + 1 < text.size() && text[i + 1] == u'%') {
            literal += u'%';
            i += 2;
        } else if (found || !ReadConversion(text, i, spec)) {
            return std::nullopt;
        } else {
            found = true;
        }
    }
    if (!found) return std::nullopt;
    return spec;
}

} // namespace lumox::corelib

// The character traits every compiled expression uses. They classify, case-fold and collate
// UTF-16 units by the engine's own tables (text_classes.h) instead of the C library's locale, and
// they treat every character value as a 16-bit unit whatever the width of wchar_t (16 bits in the
// win32 build, 32 bits natively), so that both builds compile and match alike.
// Only the regular-expression library includes this header.
#pragma once

#include <boost/regex.hpp>

#include <cstdint>
#include <locale>

namespace lumox::regexp {

// The locale of every compiled expression: the classic locale with UTF-16 unit case mappings
// and classes, narrowing and widening of Latin-1, and collation in code-unit order.
const std::locale& RegexLocale();

class RegexTraits : public boost::cpp_regex_traits<wchar_t> {
public:
    RegexTraits() { imbue(RegexLocale()); }

    // Hexadecimal escapes ("\x{...}") above 0xFFFF name no UTF-16 unit: reading them as invalid
    // makes the pattern fail to compile natively exactly as it does where wchar_t has 16 bits.
    std::intmax_t toi(const wchar_t*& first, const wchar_t* last, int radix) const {
        std::intmax_t value = cpp_regex_traits<wchar_t>::toi(first, last, radix);
        return radix == 16 && value > 0xFFFF ? -1 : value;
    }

    // Class names ([[:alpha:]], \w, \s ...) map to TextClass bits and a few bits of this class's
    // own; the ctype masks of the two C++ libraries differ (some are unions of others), so they
    // are not used for classes at all.
    char_class_type lookup_classname(const wchar_t* first, const wchar_t* last) const;
    bool isctype(wchar_t unit, char_class_type classes) const;
};

using Regex = boost::basic_regex<wchar_t, RegexTraits>;

} // namespace lumox::regexp

#include "engine/builtins/regexp/regex_traits.h"

#include "engine/builtins/regexp/text_classes.h"

#include <string>

namespace lumox::regexp {
namespace {

using ClassBits = RegexTraits::char_class_type;

// Bits beyond the TextClass ones.
constexpr ClassBits kUnderscore = 1u << 11;  // with alpha and digit: a word unit
constexpr ClassBits kAboveLatin1 = 1u << 12; // [[:unicode:]]
constexpr ClassBits kHorizontal = 1u << 13;  // \h: a space that does not end a line
constexpr ClassBits kVertical = 1u << 14;    // \v: a unit that ends a line, and vertical tab

// In the order of the library's class names: alnum, alpha, blank, cntrl, d, digit, graph, h, l,
// lower, print, punct, s, space, u, unicode, upper, v, w, word, xdigit.
constexpr ClassBits kClassOfName[] = {
    kAlpha | kDigit, kAlpha, kBlank, kCntrl, kDigit, kDigit, kGraph, kHorizontal, kLower,
    kLower, kPrint, kPunct, kSpace, kSpace, kUpper, kAboveLatin1, kUpper, kVertical,
    kAlpha | kDigit | kUnderscore, kAlpha | kDigit | kUnderscore, kXdigit,
};

bool EndsLine(std::uint32_t unit) {
    return unit == u'\n' || unit == u'\r' || unit == u'\f' || unit == u'\v' || unit == 0x85 ||
           unit == 0x2028 || unit == 0x2029;
}

} // namespace

RegexTraits::char_class_type RegexTraits::lookup_classname(const wchar_t* first,
                                                           const wchar_t* last) const {
    namespace detail = boost::BOOST_REGEX_DETAIL_NS;
    int id = detail::get_default_class_id(first, last);
    if (id < 0) {
        std::wstring lower(first, last);
        for (wchar_t& unit : lower) {
            unit = static_cast<wchar_t>(LowerCaseUnit(static_cast<std::uint32_t>(unit)));
        }
        id = detail::get_default_class_id(lower.data(), lower.data() + lower.size());
    }
    return id < 0 || static_cast<std::size_t>(id) >= std::size(kClassOfName) ? 0 : kClassOfName[id];
}

bool RegexTraits::isctype(wchar_t unit, char_class_type classes) const {
    auto code = static_cast<std::uint32_t>(unit);
    std::uint16_t own = TextClassesOf(code);
    return (classes & own) != 0 || ((classes & kUnderscore) && code == u'_') ||
           ((classes & kAboveLatin1) && code > 0xFF && code <= 0xFFFF) ||
           ((classes & kVertical) && EndsLine(code)) ||
           ((classes & kHorizontal) && (own & kSpace) && !EndsLine(code));
}

} // namespace lumox::regexp

// The facets of RegexLocale(). The C library's wide ctype and collate functions behind the
// classic locale are not the same in the two builds (glibc natively, the Windows C library in
// win32), so both facets are the engine's own.
#include "engine/builtins/regexp/regex_traits.h"

#include "engine/builtins/regexp/text_classes.h"

#include <algorithm>

namespace lumox::regexp {
namespace {

class UnitCtype : public std::ctype<wchar_t> {
protected:
    bool do_is(mask m, char_type c) const override { return InClassInside(m, c); }

    const char_type* do_is(const char_type* lo, const char_type* hi, mask* vec) const override {
        for (; lo < hi; ++lo, ++vec) {
            *vec = MaskOf(*lo);
        }
        return hi;
    }

    const char_type* do_scan_is(mask m, const char_type* lo, const char_type* hi) const override {
        return std::find_if(lo, hi, [&](char_type c) { return do_is(m, c); });
    }

    const char_type* do_scan_not(mask m, const char_type* lo, const char_type* hi) const override {
        return std::find_if(lo, hi, [&](char_type c) { return !do_is(m, c); });
    }

    char_type do_toupper(char_type c) const override { return Unit(UpperCaseUnit(Code(c))); }
    char_type do_tolower(char_type c) const override { return Unit(LowerCaseUnit(Code(c))); }

    const char_type* do_toupper(char_type* lo, const char_type* hi) const override {
        std::transform(lo, const_cast<char_type*>(hi), lo, [this](char_type c) { return do_toupper(c); });
        return hi;
    }

    const char_type* do_tolower(char_type* lo, const char_type* hi) const override {
        std::transform(lo, const_cast<char_type*>(hi), lo, [this](char_type c) { return do_tolower(c); });
        return hi;
    }

    char_type do_widen(char c) const override { return static_cast<unsigned char>(c); }

    const char* do_widen(const char* lo, const char* hi, char_type* to) const override {
        std::transform(lo, hi, to, [this](char c) { return do_widen(c); });
        return hi;
    }

    char do_narrow(char_type c, char dfault) const override {
        return Code(c) <= 0xFF ? static_cast<char>(Code(c)) : dfault;
    }

    const char_type* do_narrow(const char_type* lo, const char_type* hi, char dfault,
                               char* to) const override {
        std::transform(lo, hi, to, [&](char_type c) { return do_narrow(c, dfault); });
        return hi;
    }

private:
    // wchar_t is signed on Linux; values outside 0..0xFFFF have no classes and map to themselves.
    static std::uint32_t Code(char_type c) { return static_cast<std::uint32_t>(c); }
    static char_type Unit(std::uint32_t code) { return static_cast<char_type>(code); }

    // The union of the masks of the classes the unit is in. A mask of the C++ library may be the
    // union of others (graph is alpha | digit | punct in one of them), so a query asks whether
    // the unit is in a class whose mask is wholly inside the query. Regular expressions classify
    // through RegexTraits::isctype; this serves the streams the library reads numbers with.
    struct NamedMask {
        mask value;
        std::uint16_t textClass;
    };
    static constexpr NamedMask kNamedMasks[] = {
        {upper, kUpper}, {lower, kLower}, {alpha, kAlpha}, {digit, kDigit}, {xdigit, kXdigit},
        {space, kSpace}, {blank, kBlank}, {punct, kPunct}, {cntrl, kCntrl}, {print, kPrint},
        {graph, kGraph},
    };

    static bool InClassInside(mask query, char_type c) {
        std::uint16_t classes = TextClassesOf(Code(c));
        for (const NamedMask& named : kNamedMasks) {
            if ((classes & named.textClass) && (query & named.value) == named.value) {
                return true;
            }
        }
        return false;
    }

    static mask MaskOf(char_type c) {
        std::uint16_t classes = TextClassesOf(Code(c));
        mask m = 0;
        for (const NamedMask& named : kNamedMasks) {
            if (classes & named.textClass) {
                m |= named.value;
            }
        }
        return m;
    }
};

class UnitCollate : public std::collate<wchar_t> {
protected:
    int do_compare(const char_type* lo1, const char_type* hi1, const char_type* lo2,
                   const char_type* hi2) const override {
        auto order = std::lexicographical_compare_three_way(
            lo1, hi1, lo2, hi2, [](char_type a, char_type b) {
                return static_cast<std::uint32_t>(a) <=> static_cast<std::uint32_t>(b);
            });
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }

    string_type do_transform(const char_type* lo, const char_type* hi) const override {
        return string_type(lo, hi);
    }

    long do_hash(const char_type* lo, const char_type* hi) const override {
        unsigned long hash = 0;
        for (; lo < hi; ++lo) {
            hash = hash * 31 + static_cast<std::uint32_t>(*lo);
        }
        return static_cast<long>(hash);
    }
};

} // namespace

const std::locale& RegexLocale() {
    static const std::locale locale(std::locale(std::locale::classic(), new UnitCtype),
                                    new UnitCollate);
    return locale;
}

} // namespace lumox::regexp

// Fuzzes pattern compilation and every search over arbitrary UTF-16 input: the first byte picks
// flags and syntax, the rest is split at the first "\n\n" (as UTF-16 units) into pattern and text.
#include "engine/builtins/regexp/string_searches.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using namespace lumox::regexp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 512) {  // keeps every search well inside the library's limits
        return 0;
    }
    std::uint8_t control = data[0];
    std::u16string units((size - 1) / 2, u'\0');
    std::memcpy(units.data(), data + 1, units.size() * 2);
    std::size_t cut = units.find(u"\n\n");
    std::u16string pattern = units.substr(0, cut);
    std::u16string text = cut == std::u16string::npos ? u"" : units.substr(cut + 2);

    CreateResult created = RegExp::Create(pattern, control & kAllFlags);
    if (!created.regexp) {
        if (created.warning.empty() || created.warning.size() > 255) {
            __builtin_trap();
        }
        return 0;
    }
    RegExp& regexp = *created.regexp;
    if (control & 0x80) {
        std::u16string warning;
        regexp.Recompile(pattern, control & kAllFlags, warning);
    }
    MatchRecord record;
    regexp.setLastIndex(control >> 3 & 0x0F);
    regexp.Exec(record, text);
    for (int p = 0; p <= static_cast<int>(MatchProperty::kRightContext); ++p) {
        ReadMatchProperty(record, std::u16string_view(text).substr(0, text.size() / 2),
                          static_cast<MatchProperty>(p));
    }
    StringMatch(regexp, record, text);
    StringReplace(regexp, record, text, u"[$&|$1$+$`$'$$]");
    StringSearch(regexp, record, text);
    if (StringSplit(regexp, text, 64).size() > 64) {
        __builtin_trap();
    }
    return 0;
}

// Fuzzes pattern compilation and every search over arbitrary UTF-16 input: the first byte picks
// flags, syntax and lastIndex, the rest is split at the first "\n\n" (as UTF-16 units) into
// pattern and text.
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

    // Bit 7: the pattern goes through compile() on an object made from "a" instead, so that the
    // extended syntax and an object whose compile failed are fuzzed too.
    bool recompile = (control & 0x80) != 0;
    CreateResult created = RegExp::Create(recompile ? u"a" : pattern, control & kAllFlags);
    std::u16string warning;
    if (created.regexp && recompile) {
        created.regexp->Recompile(pattern, control & kAllFlags, warning);
    } else if (!created.regexp) {
        warning = created.warning;
    }
    bool failed = !created.regexp || !created.regexp->compiled();
    if (failed != !warning.empty() || warning.size() > 255 ||
        (failed && warning.rfind(u"RegExp runtime error: ", 0) != 0)) {
        __builtin_trap();
    }
    if (!created.regexp) {
        return 0;
    }
    RegExp& regexp = *created.regexp;
    MatchRecord record;
    auto checkRecord = [&] {
        for (const MatchPair& pair : record.pairs) {
            if (pair.IsSet() && (pair.start > pair.end || pair.end > static_cast<int>(text.size()))) {
                __builtin_trap();
            }
        }
    };
    regexp.setLastIndex(control >> 3 & 0x0F);
    regexp.Exec(record, text);
    checkRecord();
    for (int p = 0; p <= static_cast<int>(MatchProperty::kRightContext); ++p) {
        ReadMatchProperty(record, std::u16string_view(text).substr(0, text.size() / 2),
                          static_cast<MatchProperty>(p));
    }
    StringMatch(regexp, record, text);
    checkRecord();
    if (regexp.global() && regexp.lastIndex() != 0) {
        __builtin_trap();
    }
    std::u16string replaced = StringReplace(regexp, record, text, u"[$&|$1$+$`$'$$]");
    checkRecord();
    if (failed && replaced != text) {
        __builtin_trap();
    }
    StringSearch(regexp, record, text);
    checkRecord();
    if (StringSplit(regexp, text, 64).size() > 64) {
        __builtin_trap();
    }
    return 0;
}

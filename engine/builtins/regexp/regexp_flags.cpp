/*
 * Converts between flag letters and flag bits; parsing takes letters in any order and formatting
 * writes a fixed one, so "mgg" becomes 5 and reads back as "gm".
 */
#include "engine/builtins/regexp/regexp_flags.h"

namespace lumox::regexp {

// Repeated letters change nothing, and empty text gives 0.
Flags ParseFlags(std::u16string_view text) {
    Flags flags = 0;
    for (char16_t unit : text) {
        if (unit == u'g') {
            flags |= kGlobal;
        } else if (unit == u'i') {
            flags |= kIgnoreCase;
        } else if (unit == u'm') {
            flags |= kMultiline;
        }
    }
    return flags;
}

std::u16string FlagsText(Flags flags) {
    std::u16string text;
    if (flags & kGlobal) {
        text += u'g';
    }
    if (flags & kIgnoreCase) {
        text += u'i';
    }
    if (flags & kMultiline) {
        text += u'm';
    }
    return text;
}

} // namespace lumox::regexp

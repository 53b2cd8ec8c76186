/*
 * Turns script flags into a POSIX-style option word, and that word into separate Boost syntax and
 * match flags.
 */
#include "engine/builtins/regexp/posix_options.h"

namespace lumox::regexp {

int PosixOptions(PatternSyntax syntax, Flags flags) {
    // Creation with i and m gives 0x301 | 2 | 8 = 0x30B; recompilation gives 1 | 2 | 8 = 0xB.
    int options = syntax == PatternSyntax::kCreation ? kRegPerl : kRegExtended;
    if (flags & kIgnoreCase) {
        options |= kRegIcase;
    }
    if (flags & kMultiline) {
        options |= kRegNewline;
    }
    return options;
}

boost::regex_constants::syntax_option_type SyntaxOptions(int posixOptions) {
    namespace rc = boost::regex_constants;
    rc::syntax_option_type options = (posixOptions & kRegExtended) ? rc::extended : rc::basic;
    // The extended base already includes collation, so this option has to clear a bit.
    if (posixOptions & kRegNocollate) {
        options &= ~rc::collate;
    }
    if (posixOptions & kRegIcase) {
        options |= rc::icase;
    }
    if (posixOptions & kRegEscapeInLists) {
        options &= ~rc::no_escape_in_lists;
    }
    return options;
}

boost::regex_constants::match_flag_type MatchOptions(int posixOptions) {
    namespace rc = boost::regex_constants;
    return (posixOptions & kRegNewline) ? rc::match_not_dot_newline : rc::match_default;
}

} // namespace lumox::regexp

// The option flags of the POSIX-style compile call the engine is defined by, and what each stands
// for in Boost.Regex's C++ interface (its compiled POSIX wrappers are not part of the win32 build).
// Only the regular-expression library includes this header.
#pragma once

#include "engine/builtins/regexp/regexp_flags.h"

#include <boost/regex.hpp>

namespace lumox::regexp {

inline constexpr int kRegExtended = 1;
inline constexpr int kRegIcase = 2;
inline constexpr int kRegNewline = 8;
inline constexpr int kRegNocollate = 0x100;
inline constexpr int kRegEscapeInLists = 0x200;
inline constexpr int kRegPerl = kRegExtended | kRegNocollate | kRegEscapeInLists;

// REG_PERL (creation) or REG_EXTENDED (compile) as the base, with REG_ICASE for ignoreCase and
// REG_NEWLINE for multiline.
int PosixOptions(PatternSyntax syntax, Flags flags);

// The syntax options the compile call passes to Boost: POSIX extended syntax, with collation
// unless REG_NOCOLLATE, with "\" special in lists only under REG_ESCAPE_IN_LISTS, icase under
// REG_ICASE. REG_NEWLINE does not change the syntax.
boost::regex_constants::syntax_option_type SyntaxOptions(int posixOptions);

// The match flags the execute call passes (its own execution flags are always 0): "." stops at
// a newline under REG_NEWLINE, nothing else changes.
boost::regex_constants::match_flag_type MatchOptions(int posixOptions);

} // namespace lumox::regexp

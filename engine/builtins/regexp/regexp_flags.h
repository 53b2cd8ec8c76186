// The flags of a regular expression and the two syntaxes its pattern is compiled with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumox::regexp {

// Bit 0 global ("g"), bit 1 ignoreCase ("i"), bit 2 multiline ("m"); the same bits as the flag
// byte of a regular-expression constant in a compiled module.
using Flags = std::uint32_t;
inline constexpr Flags kGlobal = 1;
inline constexpr Flags kIgnoreCase = 2;
inline constexpr Flags kMultiline = 4;
inline constexpr Flags kAllFlags = kGlobal | kIgnoreCase | kMultiline;

// Each "g", "i" and "m" in text sets its flag; every other unit is ignored.
Flags ParseFlags(std::u16string_view text);

// "g", "i", "m" for the flags that are set, in that order.
std::u16string FlagsText(Flags flags);

// Creation (new RegExp, literals) compiles in the Perl-like mode; RegExp.prototype.compile in
// the plain extended mode, which treats "\" inside [...] literally and honours collation.
enum class PatternSyntax { kCreation, kRecompile };

} // namespace lumox::regexp

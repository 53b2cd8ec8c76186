// File-name patterns: '*' matches any run of characters (the empty run too), '?' any one
// character; everything else matches itself without regard to case. Letters are folded on UTF-16
// units: ASCII, Latin-1, and the letters of the Windows-1252 code page beyond it (Š, Œ, Ž, Ÿ).
#pragma once

#include <string_view>

namespace lumox::files {

// Time proportional to name length × pattern length, whatever the pattern.
bool WildcardMatch(std::u16string_view name, std::u16string_view pattern);

// The lower-case form of one UTF-16 unit, for the letters above.
char16_t FoldFileNameUnit(char16_t unit);

} // namespace lumox::files

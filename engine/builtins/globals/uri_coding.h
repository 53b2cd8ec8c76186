// The URI Encode and Decode operations: code points as percent-escaped UTF-8 bytes. Both give
// nothing for invalid input (a lone surrogate; a bad escape, UTF-8 sequence or code point).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumox::corelib {

// The unescaped sets of encodeURIComponent and encodeURI, the reserved set of decodeURI.
inline constexpr std::u16string_view kUriUnreserved =
    u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_.!~*'()";
inline constexpr std::u16string_view kUriReserved = u";/?:@&=+$,#";
inline constexpr std::u16string_view kUriUnescaped =
    u";/?:@&=+$,#0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_.!~*'()";

// Units in `unescaped` are copied; every other code point becomes its UTF-8 bytes as "%XX".
std::optional<std::u16string> EncodeUri(std::u16string_view text, std::u16string_view unescaped);
// Escapes become their characters, except that a decoded character in `reserved` keeps its
// escape as written.
std::optional<std::u16string> DecodeUri(std::u16string_view text, std::u16string_view reserved);

} // namespace lumox::corelib

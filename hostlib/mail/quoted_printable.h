// Quoted-printable transfer encoding of message bodies.
#pragma once

#include <string>
#include <string_view>

namespace lumox::mail {

// Control bytes (but tab, and CR LF pairs), '=' and bytes above 126 become "=XX"; a space or tab
// before a line break keeps its place through a soft break; lines are broken with "=" CR LF
// before they pass 73 characters; a soft break closes non-empty text.
std::string EncodeQuotedPrintable(std::string_view text);

// "=XX" becomes the byte, a soft break ("=", optional spaces or tabs, CR LF or LF) is dropped,
// every other byte is kept.
std::string DecodeQuotedPrintable(std::string_view text);

} // namespace lumox::mail

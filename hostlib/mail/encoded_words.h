// Encoded words of header values ("=?charset?B?...?=" and "=?charset?Q?...?="). The charset is
// not interpreted: the decoded bytes are kept as they are.
#pragma once

#include "engine/platform/code_page.h"

#include <string>
#include <string_view>

namespace lumox::mail {

// Decodes every well-formed encoded word; the white space between two adjacent encoded words is
// dropped, other text is kept as it is.
std::string DecodeEncodedWords(std::string_view value);

// The header value of a subject: Base64 encoded words of at most 75 characters, joined by
// CR LF and a space, each holding whole characters (a lead byte never ends a word).
std::string EncodeSubject(std::string_view subject, std::string_view charset,
                          bool (*isLeadByte)(unsigned char) = IsAnsiLeadByte);

} // namespace lumox::mail

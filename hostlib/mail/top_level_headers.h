// The top-level header block written before a regenerated body, and the charset named for the
// system's ANSI code page.
#pragma once

#include "hostlib/mail/mime_parts.h"

#include <string>
#include <string_view>

namespace lumox::mail {

// 932 iso-2022-jp, 936 gb2312, 949 iso-2022-kr, 950 big5, 1250 iso-8859-2, 1251 iso-8859-5,
// any other iso-8859-1.
std::string_view CharsetFor(unsigned codePage);

// From, To, then Reply-To, Cc and Bcc when present, the encoded Subject, Date when present,
// MIME-Version, X-Mailer and X-Priority; every line ends in CR LF. The fields must already be
// single lines.
std::string TopLevelHeaders(const HeaderFields& fields, std::string_view charset);

} // namespace lumox::mail

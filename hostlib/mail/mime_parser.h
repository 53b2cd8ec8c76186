// Parsing a message held in memory: the top-level fields from its header block, and the part
// table from a walk of its body structure. The input is outside data: every offset stays inside
// it, nothing is sized from what the message claims, and nesting deeper than kMaxNesting is kept
// whole as one attachment.
#pragma once

#include "hostlib/mail/mime_parts.h"

#include <string_view>

namespace lumox::mail {

constexpr int kMaxNesting = 32;

// The header block of a message or part: up to and including the CR LF before the first blank
// line, or the whole text when no blank line ends it.
std::string_view HeaderBlock(std::string_view text);

HeaderFields ParseHeaderFields(std::string_view message);
PartTable ParseParts(std::string_view message);

} // namespace lumox::mail

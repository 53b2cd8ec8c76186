// Reading header blocks: a field is found only at the start of a line (the block's start or
// after CR LF) with its name followed by ':', so "Bcc:" never answers "Cc" and "Reply-To:" never
// answers "To". Values are unfolded: continuation breaks removed, any other CR or LF and every tab
// made a space, surrounding spaces trimmed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumox::mail {

std::optional<std::string> FindHeader(std::string_view block, std::string_view name);

// The value before the first ';', trimmed ("text/plain" of "text/plain; charset=x").
std::string MainValue(std::string_view value);
// A parameter after the first ';' (name compared without case), its quotes removed.
std::optional<std::string> HeaderParameter(std::string_view value, std::string_view name);

// CR, LF and NUL made spaces: a text that is safe to write as one header line.
std::string OneLine(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
std::string LowerCase(std::string_view text);

} // namespace lumox::mail

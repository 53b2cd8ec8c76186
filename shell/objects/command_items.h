// The command line split into items, the program itself left out: blanks and tabs separate
// items; an item that begins with a double or a single quotation mark runs to the next mark of
// the same kind (or the end), the marks removed; empty items are dropped. Portable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumox::objects {

// The items after the program (the first item, which may be quoted).
std::vector<std::string> CommandArguments(std::string_view commandLine);

} // namespace lumox::objects

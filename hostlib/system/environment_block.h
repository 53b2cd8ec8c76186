// The names of an environment block: entries "name=value", each NUL-terminated, the block closed
// by an empty entry. A name is the text before an entry's first '='; an entry that begins with
// '=' (a per-drive current folder, "=C:=C:\x") keeps that '=' and ends at the next one; an entry
// without '=' is taken whole. Portable.
#pragma once

#include <string>
#include <vector>

namespace lumox::system {

std::vector<std::string> EnvironmentNames(const char* block);

} // namespace lumox::system

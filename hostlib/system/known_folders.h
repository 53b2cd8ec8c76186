// The folders a script asks for by name ("desktop", "temp", "program files", ...), in any letter
// case: the shell's special folders, the Windows and system folders, the temporary folder from
// TMP, else TEMP, else the Windows folder, and the program-files folder from ProgramFiles, else
// the registry.
#pragma once

#include <optional>
#include <string>

namespace lumox::system {

// The path; none for an unknown name, for "recycle bin" (it has no path), on failure, and for a
// path longer than the 260-character buffers (never a cut path).
std::optional<std::string> SpecialFolder(const std::string& name);

} // namespace lumox::system

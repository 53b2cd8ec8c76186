// The installation-hook command lines: an installer runs the player with "/AfterInstall" after
// installing and "/BeforeUninst" before uninstalling; the player then runs the packaged module
// of that name and ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumox::app {

// The module to run when the first argument (after the program name) is one of the two hook
// switches, in any letter case; further arguments are ignored. None for a normal start.
std::optional<std::string> installHookModule(const std::vector<std::string>& arguments);

} // namespace lumox::app

/*
 * Compares only the first argument and returns the module name in one fixed spelling, so
 * `/afterinstall` gives `AfterInstall`; no arguments means no hook.
 */
#include "shell/app/install_hook.h"

#include "shell/package/letter_case.h"

namespace lumox::app {

std::optional<std::string> installHookModule(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    if (package::equalsIgnoringCase(arguments[0], "/AfterInstall")) return "AfterInstall";
    if (package::equalsIgnoringCase(arguments[0], "/BeforeUninst")) return "BeforeUninst";
    return std::nullopt;
}

} // namespace lumox::app

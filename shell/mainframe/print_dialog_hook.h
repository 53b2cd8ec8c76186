// The control file's PrintDlgA import, redirected to the shell's print-dialog handler, which
// follows the printing settings (print_settings.h) by the rules of print_dialog_rules.h around
// the function the import held before.
#pragma once

#include <windows.h>

#include <commdlg.h>

namespace lumox::mainframe {

class PrintDialogHook {
public:
    // Redirects `module`'s import of PrintDlgA from comdlg32.dll; false when it has none.
    static bool install(HMODULE module);
    // Puts the saved address back into the module that was redirected (if it is still loaded).
    static void remove();
    // How often the handler ran (for tests and diagnostics).
    static unsigned calls();

private:
    static BOOL WINAPI handler(LPPRINTDLGA dialog);
};

} // namespace lumox::mainframe

#include "shell/mainframe/print_dialog_hook.h"

#include "framework/module/import_redirect.h"
#include "shell/mainframe/print_dialog_rules.h"
#include "shell/mainframe/print_settings.h"

namespace lumox::mainframe {
namespace {

using PrintDlgFunction = BOOL(WINAPI*)(LPPRINTDLGA);

HMODULE redirected = nullptr;
PrintDlgFunction saved = nullptr;
unsigned handlerCalls = 0;

} // namespace

bool PrintDialogHook::install(HMODULE module) {
    if (!module) return false;
    // A second redirection would save the handler's own address, and the handler would then call
    // itself without end.
    if (redirected == module) return true;
    void* previous = framework::redirectImport(module, "comdlg32.dll", "PrintDlgA", reinterpret_cast<void*>(&handler));
    if (!previous) return false;
    redirected = module;
    saved = reinterpret_cast<PrintDlgFunction>(previous);
    return true;
}

void PrintDialogHook::remove() {
    // A module the control has let go of may be unloaded already: only a loaded one is touched.
    HMODULE loaded = nullptr;
    if (redirected && GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                         reinterpret_cast<LPCWSTR>(redirected), &loaded) && loaded == redirected)
        framework::redirectImport(redirected, "comdlg32.dll", "PrintDlgA", reinterpret_cast<void*>(saved));
    redirected = nullptr;
    saved = nullptr;
}

unsigned PrintDialogHook::calls() { return handlerCalls; }

BOOL WINAPI PrintDialogHook::handler(LPPRINTDLGA dialog) {
    ++handlerCalls;
    if (saved == nullptr) return FALSE;
    // The settings belong to the script context's thread; another thread (a splash control made
    // from the same file) prints unchanged.
    const PrintSettings& settings = ProcessPrintSettings();
    if (!settings.printerProperties || settings.userInterfaceThread != GetCurrentThreadId()) return saved(dialog);
    PrintRules rules;
    rules.showPrintDialog = settings.showPrintDialog;
    rules.properties = settings.printerProperties();
    return RunPrintDialog(dialog, PrintSystem{saved, CreateDCA}, rules);
}

} // namespace lumox::mainframe

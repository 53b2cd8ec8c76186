// What the redirected PrintDlgA does around the system's function. Without the dialog
// (showPrintDialog false) PD_RETURNDEFAULT is added; with printer properties as well, a device
// context the caller asked for is made here instead, after the properties are written into the
// device mode the system returned: orientation, copies (into the device mode when the caller set
// PD_USEDEVMODECOPIESANDCOLLATE, its nCopies then 1; else into nCopies), paper size, page width
// and length. A value that does not fit its field is left out. Without a system function the
// result is 0.
#pragma once

#include "shell/mainframe/print_settings.h"

#include <windows.h>

#include <commdlg.h>

#include <optional>

namespace lumox::mainframe {

struct PrintSystem {
    BOOL(WINAPI* printDialog)(LPPRINTDLGA) = nullptr;
    HDC(WINAPI* createDC)(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode) = nullptr;
};

struct PrintRules {
    bool showPrintDialog = true;
    std::optional<PrinterProperties> properties;  // none: the script gave no object (or no context)
};

BOOL RunPrintDialog(LPPRINTDLGA dialog, const PrintSystem& system, const PrintRules& rules);

} // namespace lumox::mainframe

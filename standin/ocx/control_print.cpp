// Printing the current frame. The print dialog is asked through the file's import of PrintDlgA
// from comdlg32.dll, which a host may redirect to a handler of its own.
#include "standin/ocx/control.h"

#include <commdlg.h>

#include "standin/ocx/log_file.h"

namespace lumox::standin {

// Asks for a printer, logs the outcome and prints the current frame as one page, through the same
// paint() that Draw uses. A cancelled or failed dialog is still logged, but prints nothing.
void StandinControl::print() {
    PRINTDLGA dialog = {};
    dialog.lStructSize = sizeof dialog;
    // A modal dialog disables its owner, so the top-level window is named, not the control's child
    // window. Without a window the dialog has no owner.
    dialog.hwndOwner = window_ ? GetAncestor(window_, GA_ROOT) : nullptr;
    dialog.Flags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION | PD_NOPAGENUMS;
    dialog.nCopies = 1;
    const BOOL chosen = PrintDlgA(&dialog);
    WORD copies = dialog.nCopies;
    // PD_USEDEVMODECOPIESANDCOLLATE leaves nCopies at 1 and the chosen number in the DEVMODE, so 3
    // copies are logged from dmCopies. The count is only logged: one page is sent.
    if (chosen && dialog.hDevMode) {
        if (const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode))) {
            if (mode->dmFields & DM_COPIES)
                copies = static_cast<WORD>(mode->dmCopies);
            GlobalUnlock(dialog.hDevMode);
        }
    }
    WriteLog({"Log", "PrintDlgA " + std::string(chosen ? "chose a printer" : "returned 0") + ", copies " +
                         std::to_string(copies) + (dialog.hDC ? ", with a device context" : "")});
    if (chosen && dialog.hDC) {
        DOCINFOA document = {};
        document.cbSize = sizeof document;
        document.lpszDocName = "Lumox stand-in movie";
        if (StartDocA(dialog.hDC, &document) > 0) {
            if (StartPage(dialog.hDC) > 0) {
                const RECT page{0, 0, GetDeviceCaps(dialog.hDC, HORZRES), GetDeviceCaps(dialog.hDC, VERTRES)};
                paint(dialog.hDC, page);
                EndPage(dialog.hDC);
            }
            EndDoc(dialog.hDC);
        }
    }
    // Released outside the printing branch, because the dialog's handles belong to the caller
    // whichever way it ended.
    if (dialog.hDC)
        DeleteDC(dialog.hDC);
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
}

} // namespace lumox::standin
